/*
 * Tests NameTrie. Add returns the node for a name and creates the path nodes on the way, and Find
 * walks the same path, so it returns prefix nodes as well as entries. Children are kept sorted by
 * signed byte and located with ChildIndex. Dump and CollectNames walk the tree, and Clear and the
 * destructor delete a payload only where owns is set.
 */
#include "foundation/NameTrie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Payload {
    explicit Payload(int* deaths) : deaths(deaths) {}
    // Counting destructions through the pointer lets a test see how many payloads were deleted.
    virtual ~Payload() { (*deaths)++; }
    int* deaths;
};

std::vector<std::string> Collect(const NameTrie<Payload>& trie)
{
    xqString** list = nullptr;
    int count = 0;
    trie.CollectNames(list, count);
    std::vector<std::string> names;
    for (int i = 0; i < count; i++)
        names.push_back(list[i]->GetText());
    // Resizing by -count deletes every collected xqString and frees the list, as ArrayResize does
    // when it shrinks to zero.
    ArrayResize(list, count, -count);
    return names;
}

TEST(NameTrieTest, FindsEntriesPrefixesAndNothingBeyond)
{
    NameTrie<int> trie;
    NameTrie<int>* ab = trie.Add("ab");
    ASSERT_NE(ab, nullptr);
    ab->value = 7;
    // Adding a name already present returns its existing node.
    EXPECT_EQ(trie.Add("ab"), ab);
    EXPECT_EQ(trie.Find("ab"), ab);

    NameTrie<int>* prefix = trie.Find("a");
    ASSERT_NE(prefix, nullptr);
    // A path node made on the way to "ab" has value -1 and no payload.
    EXPECT_EQ(prefix->value, -1);
    EXPECT_EQ(prefix->payload, nullptr);
    EXPECT_EQ(trie.Find("abc"), nullptr);
    EXPECT_EQ(trie.Find("b"), nullptr);
    EXPECT_EQ(trie.Find(""), nullptr);
    EXPECT_EQ(trie.Find(nullptr), nullptr);
    EXPECT_EQ(trie.Add(""), nullptr);
    EXPECT_EQ(trie.Add(nullptr), nullptr);
    // The second argument is the start offset into the name, so "xab" from 1 finds "ab".
    EXPECT_EQ(trie.Find("xab", 1), ab);
    EXPECT_EQ(trie.Find("ab", 5), nullptr);  // a start past the end finds nothing

    NameTrie<int> empty;
    // Find("") on a trie with no children returns the root itself, while on the trie above it
    // returns null.
    EXPECT_EQ(empty.Find(""), &empty);
}

TEST(NameTrieTest, ManyNamesStaySortedBySignedByte)
{
    NameTrie<int> trie;
    std::vector<std::string> names;
    for (int i = 0; i < 300; i++)
        names.push_back("v" + std::to_string(i * 7919 % 1000));
    names.push_back("\xE9t\xE9");
    names.push_back("a");
    for (size_t i = 0; i < names.size(); i++)
        trie.Add(names[i].c_str())->value = static_cast<int>(i);
    for (size_t i = 0; i < names.size(); i++) {
        NameTrie<int>* node = trie.Find(names[i].c_str());
        ASSERT_NE(node, nullptr) << names[i];
        EXPECT_EQ(node->value, static_cast<int>(i)) << names[i];
    }
    ASSERT_EQ(trie.count, 3);
    // As a signed char this byte is negative, so it sorts before 'a' and 'v'.
    EXPECT_EQ(trie.children[0]->key, static_cast<signed char>('\xE9'));
    EXPECT_EQ(trie.children[1]->key, 'a');
    EXPECT_EQ(trie.children[2]->key, 'v');
    // 'b' is absent, so ChildIndex returns 2, the slot where it would go, and sets miss.
    EXPECT_EQ(trie.ChildIndex('b'), 2);
    EXPECT_TRUE(trie.miss);
    EXPECT_EQ(trie.ChildIndex('a'), 1);
    EXPECT_FALSE(trie.miss);
}

TEST(NameTrieTest, DumpPrintsLeavesAndCollectNamesEveryEntry)
{
    int deaths = 0;
    NameTrie<Payload> trie;
    trie.Add("abc");
    trie.Add("ab")->value = -2;
    trie.Add("b")->payload = new Payload(&deaths);
    trie.Add("ax");  // leaf without value: still listed

    testing::internal::CaptureStdout();
    trie.Dump();
    // Dump prints leaves only: "ab" has children and is not printed, while "ax" is printed though
    // it has no value.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abc\nax\nb\n");
    // CollectNames lists every entry in sorted order, including "ab", which lies on the path to
    // "abc".
    EXPECT_EQ(Collect(trie), (std::vector<std::string>{"ab", "abc", "ax", "b"}));

    std::string longName(300, 'q');
    trie.Add(longName.c_str());
    // A 300-character name comes back whole.
    EXPECT_EQ(Collect(trie).back(), longName);

    NameTrie<Payload> empty;
    testing::internal::CaptureStdout();
    empty.Dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(Collect(empty).empty());
}

TEST(NameTrieTest, ClearDestroysOwnedPayloadsOnly)
{
    int deaths = 0;
    Payload shared(&deaths);
    {
        NameTrie<Payload> trie;
        trie.Add("own")->payload = new Payload(&deaths);
        trie.Add("owner")->payload = new Payload(&deaths);
        NameTrie<Payload>* borrowed = trie.Add("ref");
        borrowed->payload = &shared;
        // With owns false, Clear leaves the payload alone, so only the two allocated payloads are
        // destroyed.
        borrowed->owns = false;
        trie.Clear();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(trie.count, 0);
        // Clear frees the children array and resets count, leaving the trie ready for more names.
        EXPECT_EQ(trie.children, nullptr);
        EXPECT_EQ(trie.Find("own"), nullptr);
        trie.Add("again")->payload = new Payload(&deaths);
    }  // the destructor clears too
    // The third destruction is the payload of "again", deleted by the destructor; the shared
    // payload is destroyed only when this test ends.
    EXPECT_EQ(deaths, 3);

    // A very long name neither overflows the stack on entry nor on clearing.
    NameTrie<int> deep;
    std::string huge(200000, 'z');
    // The name makes a chain 200000 nodes deep, and deep's destructor must delete the int payload
    // at its end.
    deep.Add(huge.c_str())->payload = new int(5);
    EXPECT_EQ(*deep.Find(huge.c_str())->payload, 5);
}

} // namespace
