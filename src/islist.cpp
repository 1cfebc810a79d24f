#include "islist.h"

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
    head = tail = last = beforeLastRun = lastAdded = nullptr;
    noNodes = 0;
}

void ISList::add(unsigned bl, unsigned l) {
    if (noNodes == 0) {
        INode* node = new (std::nothrow) INode(bl, l, nullptr);
        if (!node) return;
        head = tail = last = lastAdded = node;
        beforeLastRun = nullptr;
        noNodes = 1;
        return;
    }

    // Where the new node goes: after `prev` (none: at head), before `at`.
    // Only nodes with a key below `bl` are ever passed over, so a walk may
    // start behind any such node instead of at head.
    INode* prev;
    INode* at;
    if (bl > last->basicLine) {
        prev = last;
        at = nullptr;
    } else if (bl == last->basicLine) {
        prev = beforeLastRun;
        at = prev ? prev->next : head;
    } else {
        const bool fromFinger = lastAdded && lastAdded->basicLine < bl;
        prev = fromFinger ? lastAdded : nullptr;
        at = fromFinger ? lastAdded->next : head;
        while (at && at->basicLine < bl) {
            prev = at;
            at = at->next;
        }
    }

    INode* node = new (std::nothrow) INode(bl, l, at);
    if (!node) return;
    (prev ? prev->next : head) = node;
    ++noNodes;
    lastAdded = node;

    if (!at) {
        beforeLastRun = last;
        last = node;
    } else if (bl < last->basicLine && prev == beforeLastRun) {
        // Inserted right in front of the final run of equal keys.
        beforeLastRun = node;
    }
}

unsigned ISList::operator[](unsigned bl) const {
    const INode* n = head;
    for (unsigned i = 0; i < noNodes && n; ++i, n = n->next)
        if (n->basicLine >= bl) return n->line;
    return 0;
}

unsigned ISList::operator()(unsigned bl) const {
    if (noNodes == 0) return 0;
    unsigned p = head->line;
    const INode* n = head;
    for (unsigned i = 0; i < noNodes && n; ++i, n = n->next) {
        if (n->basicLine == bl) return n->line;
        if (n->basicLine > bl) return p;
        p = n->line;
    }
    return p;
}
