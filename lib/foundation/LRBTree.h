// LRBTree: an owning red-black tree over text keys; duplicate keys allowed, no single-node
// removal. Rebalancing after an insert is the standard red-black fix-up.
#pragma once

#include <stddef.h>
#include <string.h>

#include <new>

#include "foundation/LStringLongTemplate.h"

// The key of the string trees: an owned heap string laid out like LStringLongTemplate (whose
// operations it has); null data compares as "".
template <class C>
class LStringLongKeyTemplate : public LStringLongTemplate<C> {
public:
    LStringLongKeyTemplate() {}
    LStringLongKeyTemplate(const C* text) : LStringLongTemplate<C>(text) {}

    const C* Text() const { return this->c_str(); }
    int Compare(const C* text) const { return strcmp(Text(), text ? text : ""); }

    // Copies text; false when the copy could not be allocated.
    bool Assign(const C* text)
    {
        LStringLongTemplate<C>::operator=(text);
        return !text || this->data;
    }
};

// One node: key (owned), value (owned, may be null), colour (1 red, 0 black) and links.
// Deleting a node frees its value object and its key, not its children.
template <class K, class V>
struct LRBTreeNodeItem {
    K key;
    V* value = nullptr;
    unsigned char colour = 1;
    LRBTreeNodeItem* left = nullptr;
    LRBTreeNodeItem* right = nullptr;
    LRBTreeNodeItem* parent = nullptr;

    LRBTreeNodeItem() = default;
    ~LRBTreeNodeItem() { delete value; }
    LRBTreeNodeItem(const LRBTreeNodeItem&) = delete;
    LRBTreeNodeItem& operator=(const LRBTreeNodeItem&) = delete;
};

// K is a text key: `const char* Text() const` (never null; "" for an empty key),
// `int Compare(const char*) const` (strcmp order) and `bool Assign(const char*)` (a copy).
// The tree owns every node with its key and value, and frees them in Clear() and its
// destructor.
template <class K, class V>
class LRBTree {
public:
    typedef LRBTreeNodeItem<K, V> Node;

    Node* root = nullptr;

    LRBTree() = default;
    ~LRBTree() { Clear(); }
    LRBTree(const LRBTree&) = delete;
    LRBTree& operator=(const LRBTree&) = delete;

    void Clear()
    {
        DeleteNodeTree(root);
        root = nullptr;
    }

    // A node whose key equals key (with duplicates, whichever the search meets first), or null.
    Node* FindNode(const char* key) const
    {
        if (!key)
            key = "";
        Node* node = root;
        while (node) {
            int c = node->key.Compare(key);
            if (c == 0)
                return node;
            node = c > 0 ? node->left : node->right;
        }
        return nullptr;
    }

    // Links node (owned from now on) as a red leaf without looking for an equal key (equal
    // keys go right) and rebalances.
    void Add(Node* node)
    {
        const char* text = node->key.Text();
        Node* parent = nullptr;
        Node** link = &root;
        while (*link) {
            parent = *link;
            link = parent->key.Compare(text) > 0 ? &parent->left : &parent->right;
        }
        node->left = node->right = nullptr;
        node->parent = parent;
        node->colour = 1;
        *link = node;
        _FixAfterInsert(node);
    }

    // Adds a node with a copy of key and value (owned from now on; freed at once when the node
    // cannot be made). Returns the node, or null.
    Node* Add(const char* key, V* value)
    {
        Node* node = new (std::nothrow) Node;
        if (!node || !node->key.Assign(key ? key : "")) {
            delete node;
            delete value;
            return nullptr;
        }
        node->value = value;
        Add(node);
        return node;
    }

    // Replaces the value object of a node with an equal key (the old one is freed), or adds a
    // node as Add(key, value) does. value is owned from now on. Returns the node, or null.
    Node* UpdateOrAdd(const char* key, V* value)
    {
        if (Node* node = FindNode(key)) {
            if (node->value != value)
                delete node->value;
            node->value = value;
            return node;
        }
        return Add(key, value);
    }

    // Frees a subtree: left, right, then the node with its value and key.
    static void DeleteNodeTree(Node* node)
    {
        if (!node)
            return;
        DeleteNodeTree(node->left);
        DeleteNodeTree(node->right);
        delete node;
    }

    // In-order walk (ascending keys): First(), then Next(node) until null.
    Node* First() const
    {
        Node* node = root;
        while (node && node->left)
            node = node->left;
        return node;
    }

    static Node* Next(Node* node)
    {
        if (node->right) {
            node = node->right;
            while (node->left)
                node = node->left;
            return node;
        }
        while (node->parent && node == node->parent->right)
            node = node->parent;
        return node->parent;
    }

private:
    void _RotateLeft(Node* x)
    {
        Node* y = x->right;
        x->right = y->left;
        if (y->left)
            y->left->parent = x;
        y->parent = x->parent;
        if (!x->parent)
            root = y;
        else if (x == x->parent->left)
            x->parent->left = y;
        else
            x->parent->right = y;
        y->left = x;
        x->parent = y;
    }

    void _RotateRight(Node* x)
    {
        Node* y = x->left;
        x->left = y->right;
        if (y->right)
            y->right->parent = x;
        y->parent = x->parent;
        if (!x->parent)
            root = y;
        else if (x == x->parent->right)
            x->parent->right = y;
        else
            x->parent->left = y;
        y->right = x;
        x->parent = y;
    }

    void _FixAfterInsert(Node* node)
    {
        while (node != root && node->parent->colour == 1) {
            Node* parent = node->parent;
            Node* grand = parent->parent;  // exists: a red parent is never the root
            if (parent == grand->left) {
                Node* uncle = grand->right;
                if (uncle && uncle->colour == 1) {
                    parent->colour = uncle->colour = 0;
                    grand->colour = 1;
                    node = grand;
                    continue;
                }
                if (node == parent->right) {
                    node = parent;
                    _RotateLeft(node);
                    parent = node->parent;
                }
                parent->colour = 0;
                grand->colour = 1;
                _RotateRight(grand);
            } else {
                Node* uncle = grand->left;
                if (uncle && uncle->colour == 1) {
                    parent->colour = uncle->colour = 0;
                    grand->colour = 1;
                    node = grand;
                    continue;
                }
                if (node == parent->left) {
                    node = parent;
                    _RotateRight(node);
                    parent = node->parent;
                }
                parent->colour = 0;
                grand->colour = 1;
                _RotateLeft(grand);
            }
        }
        root->colour = 0;
        root->parent = nullptr;
    }
};
