// Line-number index: a singly linked list of (key, value) pairs kept sorted
// by key, a new node going in front of the nodes with an equal key.
#pragma once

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

    // Keep adds in key order O(1), so that a pass stays linear: the last node
    // of the chain, the node before the final run of nodes whose key equals
    // the last key (none when that run starts at head), and the node added
    // last, behind which a walk for a greater key may start (a program whose
    // first line has a high number and the rest rising ones).
    INode* last = nullptr;
    INode* beforeLastRun = nullptr;
    INode* lastAdded = nullptr;
};
