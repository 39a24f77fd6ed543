/*
 * Tests a red-black tree with string keys by checking its structure directly, not just its
 * lookups. One helper walks down the links and verifies parents, colours and black heights; a
 * second adds the root colour, the key order and the node count, and returns the first fault as
 * text, or an empty string. The tests grow trees with random, sorted and repeated keys and run
 * that check along the way. Equal keys are kept as separate nodes by Add, while UpdateOrAdd keeps
 * one node and replaces its value.
 */
#include "foundation/LRBTree.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <random>
#include <string>

namespace {

typedef LRBTree<LStringLongKeyTemplate<char>, LStringLongTemplate<char>> StringTree;
typedef StringTree::Node Node;

// Checks the red-black rules below node and returns its black height, or -1 on a fault.
int CheckSubtree(const Node* node, const Node* parent, std::string& fault)
{
    // A missing child counts as a black leaf, so an empty subtree has black height 1.
    if (!node)
        return 1;
    if (node->parent != parent) {
        fault = "parent link of " + std::string(node->key.Text());
        return -1;
    }
    if (node->colour != 0 && node->colour != 1) {
        fault = "colour value";
        return -1;
    }
    // Colour 1 is red and 0 is black. Without two reds in a row, no path can be more than about
    // twice as long as another.
    if (node->colour == 1 && ((node->left && node->left->colour == 1) ||
                              (node->right && node->right->colour == 1))) {
        fault = "red node with a red child";
        return -1;
    }
    int left = CheckSubtree(node->left, node, fault);
    int right = CheckSubtree(node->right, node, fault);
    // The deeper call has already written its fault text, which must not be overwritten here.
    if (left < 0 || right < 0)
        return -1;
    if (left != right) {
        fault = "black heights differ under " + std::string(node->key.Text());
        return -1;
    }
    // Only black nodes add to the height: a node without children gives 2 if black and 1 if red.
    return left + (node->colour == 0 ? 1 : 0);
}

std::string CheckTree(const StringTree& tree, size_t expectedCount)
{
    std::string fault;
    // The recursive check accepts a red node at the top, because it also runs on inner subtrees,
    // so the root is tested separately.
    if (tree.root && tree.root->colour != 0)
        return "red root";
    if (CheckSubtree(tree.root, nullptr, fault) < 0)
        return fault;
    size_t count = 0;
    const Node* previous = nullptr;
    for (Node* node = tree.First(); node; node = StringTree::Next(node)) {
        // Equal neighbours are allowed, since the tree may hold the same key several times.
        if (previous && strcmp(previous->key.Text(), node->key.Text()) > 0)
            return "in-order walk not ascending";
        previous = node;
        count++;
    }
    // Links can be well formed and still have lost a node; the count reveals it.
    if (count != expectedCount)
        return "walk saw " + std::to_string(count) + " nodes";
    return "";
}

TEST(LRBTreeTest, InvariantsAfterRandomInsertsWithDuplicates)
{
    // A fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937 random(12345);
    StringTree tree;
    std::map<std::string, int> counts;
    const size_t total = 10000;
    for (size_t i = 0; i < total; i++) {
        char key[16];
        snprintf(key, sizeof(key), "k%u", (unsigned)(random() % 3000));  // many duplicates
        counts[key]++;
        ASSERT_NE(nullptr, tree.Add(key, new LStringLongTemplate<char>(key)));
        // A check visits the whole tree. It runs after each of the first 50 inserts, where small
        // shapes change most, and then after every thousandth.
        if (i % 1000 == 0 || i < 50) {
            std::string fault = CheckTree(tree, i + 1);
            ASSERT_EQ("", fault) << "after insert " << i;
        }
    }
    EXPECT_EQ("", CheckTree(tree, total));
    for (const auto& entry : counts) {
        Node* node = tree.FindNode(entry.first.c_str());
        ASSERT_NE(nullptr, node) << entry.first;
        // Any of the equal nodes may be found, and each holds its own key as value, so the
        // comparison holds for all of them.
        EXPECT_STREQ(entry.first.c_str(), node->value->c_str());
    }
    EXPECT_EQ(nullptr, tree.FindNode("absent"));
    // Equal keys sit next to each other in the walk, as many as were added.
    for (Node* node = tree.First(); node;) {
        // The key is copied because the inner loop moves node on to the next group.
        std::string key = node->key.Text();
        int run = 0;
        while (node && key == node->key.Text()) {
            run++;
            node = StringTree::Next(node);
        }
        EXPECT_EQ(counts[key], run) << key;
    }
}

TEST(LRBTreeTest, SortedInsertsStayBalanced)
{
    StringTree tree;
    for (int i = 0; i < 4096; i++) {
        char key[16];
        // Padding with zeros makes text order follow number order; unpadded, "10" would come
        // before "9". Ascending keys are the hard case, as a tree without rebalancing would become
        // a chain of 4096 nodes.
        snprintf(key, sizeof(key), "%05d", i);
        tree.Add(key, nullptr);
    }
    EXPECT_EQ("", CheckTree(tree, 4096));
    // Black height bounds the depth: at most 2 log2(n + 1).
    int depth = 0;
    // Climbs from the leftmost node to the root and counts the levels. For 4096 nodes the bound is
    // 2 * log2(4097), just over 24, so 26 leaves a little slack.
    for (Node* node = tree.First(); node; node = node->parent)
        depth++;
    EXPECT_LE(depth, 26);
}

TEST(LRBTreeTest, UpdateOrAddReplacesValue)
{
    StringTree tree;
    tree.UpdateOrAdd("name", new LStringLongTemplate<char>("old"));
    tree.UpdateOrAdd("name", new LStringLongTemplate<char>("new"));  // old value freed
    // A null value is allowed: the node exists and is found, but carries nothing.
    tree.UpdateOrAdd("other", nullptr);
    EXPECT_EQ("", CheckTree(tree, 2));
    ASSERT_NE(nullptr, tree.FindNode("name"));
    EXPECT_STREQ("new", tree.FindNode("name")->value->c_str());
    EXPECT_EQ(nullptr, tree.FindNode("other")->value);
    // A null key is the empty key.
    tree.Add(nullptr, new LStringLongTemplate<char>("empty"));
    ASSERT_NE(nullptr, tree.FindNode(""));
    // The empty key sorts before "name" and "other", so it comes first in the walk.
    EXPECT_STREQ("", tree.First()->key.Text());
    tree.Clear();
    EXPECT_EQ(nullptr, tree.root);
    tree.Add("again", new LStringLongTemplate<char>("x"));  // usable after Clear
    EXPECT_EQ("", CheckTree(tree, 1));
}

}  // namespace
