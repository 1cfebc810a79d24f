// Line-number index: a singly linked list of (key, value) pairs kept sorted
// by key, a new node going in front of the nodes with an equal key.
#pragma once

#include <map>
#include <memory_resource>

struct INode {
    unsigned basicLine;  // key
    unsigned line;       // value
    INode* next;

    INode(unsigned bl, unsigned l, INode* n) : basicLine(bl), line(l), next(n) {}
};

class ISList {
public:
    ISList() = default;
    ~ISList();
    ISList(const ISList&) = delete;
    ISList& operator=(const ISList&) = delete;

    // Inserts key `bl` with value `l` in front of the first node whose key is
    // not below `bl`. When no node can be allocated the list is unchanged.
    void add(unsigned bl, unsigned l);
    // Value of the first node whose key is at least `bl`; 0 if there is none.
    unsigned operator[](unsigned bl) const;
    // Value of the first node whose key equals `bl`; otherwise of the last
    // node below `bl`, or of the first node when `bl` is below every key;
    // 0 for an empty list.
    unsigned operator()(unsigned bl) const;
    // Releases every node; the list is then as newly constructed.
    void removeAll();

    const INode* first() const { return head; }
    // The node created when the list was last empty, or none after removeAll.
    const INode* tailNode() const { return tail; }
    unsigned size() const { return noNodes; }

private:
    // Releases the chain; fields left unchanged.
    void remove();

    INode* head = nullptr;
    INode* tail = nullptr;
    unsigned noNodes = 0;

    // Adds in key order, the common case, take O(1) through the last node
    // of the chain and the node before the final run of nodes whose key
    // equals the last key (none when that run starts at head).
    INode* last = nullptr;
    INode* beforeLastRun = nullptr;

    // Once a key arrives out of order, the chain's nodes are also grouped by
    // key: for every key its first (newest) and last (oldest) node. Adds and
    // look-ups then find their place in logarithmic time instead of walking
    // the chain, so a program whose line numbers jump up and down stays fast.
    struct Group {
        INode* first;
        INode* last;
    };
    // The groups' nodes come from a pool of their own: a pass makes and
    // drops thousands of them.
    std::pmr::unsynchronized_pool_resource groupPool;
    std::pmr::map<unsigned, Group> groups{&groupPool};
    bool grouped = false;

    // Builds `groups` from the chain; false when memory ran out.
    bool groupNodes();
    // Where a new node with key `bl` goes: after `prev` (none: at head),
    // before `next`.
    void placeInOrder(unsigned bl, INode*& prev, INode*& next) const;
    bool placeByGroup(unsigned bl, INode*& prev, INode*& next);
    // Records `node`, just linked, in `groups`; false when memory ran out.
    bool recordInGroups(INode* node);
};
