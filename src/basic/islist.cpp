#include "basic/islist.h"

#include <iterator>
#include <new>

ISList::~ISList() { remove(); }

void ISList::remove() {
    if (noNodes == 0) return;
    for (INode* n = head; n;) {
        INode* next = n->next;
        delete n;
        n = next;
    }
}

void ISList::removeAll() {
    remove();
    groups.clear();
    grouped = false;
    head = tail = last = beforeLastRun = nullptr;
    noNodes = 0;
}

bool ISList::groupNodes() {
    try {
        for (INode* n = head; n; n = n->next) {
            if (!groups.empty() && std::prev(groups.end())->first == n->basicLine)
                std::prev(groups.end())->second.last = n;
            else
                groups.emplace_hint(groups.end(), n->basicLine, Group{n, n});
        }
    } catch (const std::bad_alloc&) {
        groups.clear();
        return false;
    }
    grouped = true;
    return true;
}

void ISList::placeInOrder(unsigned bl, INode*& prev, INode*& next) const {
    if (bl > last->basicLine) {
        prev = last;
        next = nullptr;
    } else {
        prev = beforeLastRun;
        next = prev ? prev->next : head;
    }
}

// The new node goes in front of the first node whose key is not below
// `bl`: the newest of its own key, or the first of the next greater key.
bool ISList::placeByGroup(unsigned bl, INode*& prev, INode*& next) {
    if (!grouped && !groupNodes()) return false;
    const auto at = groups.lower_bound(bl);
    next = at == groups.end() ? nullptr : at->second.first;
    prev = at == groups.begin() ? nullptr : std::prev(at)->second.last;
    return true;
}

bool ISList::recordInGroups(INode* node) {
    if (!grouped) return true;
    try {
        const auto at = groups.lower_bound(node->basicLine);
        if (at != groups.end() && at->first == node->basicLine)
            at->second.first = node;
        else
            groups.emplace_hint(at, node->basicLine, Group{node, node});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ISList::add(unsigned bl, unsigned l) {
    INode* prev = nullptr;
    INode* next = nullptr;
    if (noNodes == 0) {
        // The first node: head, tail and last.
    } else if (bl >= last->basicLine) {
        placeInOrder(bl, prev, next);
    } else if (!placeByGroup(bl, prev, next)) {
        return;
    }

    INode* node = new (std::nothrow) INode(bl, l, next);
    if (!node) return;
    if (!recordInGroups(node)) {
        delete node;
        return;
    }
    (prev ? prev->next : head) = node;
    if (noNodes == 0) tail = node;
    ++noNodes;

    if (!next) {
        // A new last node; the run of its key starts with it, unless it
        // joined a run of the same key (then prev had that key too).
        if (!last || last->basicLine != bl) beforeLastRun = last;
        last = node;
    } else if (bl < last->basicLine && prev == beforeLastRun) {
        // Inserted right in front of the final run of equal keys.
        beforeLastRun = node;
    }
}

unsigned ISList::operator[](unsigned bl) const {
    if (grouped) {
        const auto at = groups.lower_bound(bl);
        return at == groups.end() ? 0 : at->second.first->line;
    }
    const INode* n = head;
    for (unsigned i = 0; i < noNodes && n; ++i, n = n->next)
        if (n->basicLine >= bl) return n->line;
    return 0;
}

unsigned ISList::operator()(unsigned bl) const {
    if (noNodes == 0) return 0;
    if (grouped) {
        const auto at = groups.lower_bound(bl);
        if (at != groups.end() && at->first == bl) return at->second.first->line;
        // The last node below `bl`, or the first node when every key is above.
        if (at == groups.begin()) return head->line;
        return std::prev(at)->second.last->line;
    }
    unsigned p = head->line;
    const INode* n = head;
    for (unsigned i = 0; i < noNodes && n; ++i, n = n->next) {
        if (n->basicLine == bl) return n->line;
        if (n->basicLine > bl) return p;
        p = n->line;
    }
    return p;
}
