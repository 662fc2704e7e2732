/*
 * Checks when the memory of tables built inside a TableArena::Scope is given back, judged by the
 * number of live chunks. Each test notes that number first and must end on it again. Where a scope
 * is filled, the handles are declared outside it, so the tables outlive it and can be dropped one
 * at a time to see which of them holds the chunks.
 */
#include "engine/base/TableArena.h"

#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using Engine::ArrayList;
using Engine::Hashtable;
using Engine::TableArena;
using Engine::Value;

// A table of `count` lists of three numbers, each list under its own text key.
Hashtable MakeTree(int count)
{
    // Nothing here names an arena: the scope open around the call decides where the tables live.
    // List i holds i, i + 1 and i + 2, so entry 2 of key 150 is 152.
    Hashtable root;
    for (int i = 0; i < count; ++i)
        root.Set("key number " + std::to_string(i), ArrayList{i, i + 1, i + 2});
    return root;
}

TEST(TableArenaTest, TheChunksOfAReadGoWithItsLastTable)
{
    const size_t before = TableArena::LiveChunkCount();
    Hashtable tree;
    Hashtable kept;
    {
        TableArena::Scope scope;
        tree = MakeTree(200);
        kept = Hashtable{{"inner", 1}};
        // The tree and the local handle now share this table, so it survives the tree.
        tree.Set("kept", kept);
    }
    EXPECT_GT(TableArena::LiveChunkCount(), before);
    EXPECT_EQ(tree.Get("key number 150").As<ArrayList>()[2], Value(152));

    // A table from the read keeps the whole read alive; the last one takes the chunks with it.
    tree = nullptr;
    EXPECT_GT(TableArena::LiveChunkCount(), before);
    EXPECT_EQ(kept.Get("inner"), Value(1));
    kept = nullptr;
    EXPECT_EQ(TableArena::LiveChunkCount(), before);
}

TEST(TableArenaTest, TablesOutsideAScopeAndEmptyScopesTakeNoChunk)
{
    const size_t before = TableArena::LiveChunkCount();
    {
        TableArena::Scope unused;
    }
    // The scope above has already closed, so this tree must not use a chunk.
    const Hashtable tree = MakeTree(50);
    EXPECT_EQ(TableArena::LiveChunkCount(), before);
    EXPECT_EQ(tree.Count(), 50);
}

TEST(TableArenaTest, TablesGrowAfterTheScopeAndLargeBlocksGetTheirOwnChunk)
{
    const size_t before = TableArena::LiveChunkCount();
    Hashtable tree;
    {
        TableArena::Scope scope(1024);
        tree = MakeTree(3);
        Hashtable big;
        big.Data()->Reserve(5000); // larger than any chunk the scope would start with
        tree.Set("big", big);
    }
    for (int i = 3; i < 400; ++i) // past the reserved room: the entries move to the heap
        tree.Set("key number " + std::to_string(i), i);
    // Keys 0 to 399 plus "big" make 401.
    EXPECT_EQ(tree.Count(), 401);
    EXPECT_EQ(tree.Get("key number 2").As<ArrayList>()[0], Value(2));
    tree = nullptr;
    EXPECT_EQ(TableArena::LiveChunkCount(), before);
}

TEST(TableArenaTest, NestedScopesEachKeepTheirOwnTables)
{
    const size_t before = TableArena::LiveChunkCount();
    Hashtable outer, inner;
    {
        TableArena::Scope a;
        outer = MakeTree(10);
        {
            TableArena::Scope b;
            inner = MakeTree(10);
        }
        // Scope b has ended, but a is still open and its table must remain usable.
        outer.Set("after", ArrayList{1});
    }
    inner = nullptr;
    EXPECT_EQ(outer.Count(), 11);
    outer = nullptr;
    EXPECT_EQ(TableArena::LiveChunkCount(), before);
}

TEST(TableArenaTest, ATreeMayGoOnSeveralThreads)
{
    const size_t before = TableArena::LiveChunkCount();
    Hashtable tree;
    {
        TableArena::Scope scope;
        tree = MakeTree(100);
    }
    // Taken before the move, this list is what keeps the chunks alive once the worker drops the
    // tree.
    ArrayList kept = tree.Get("key number 7").As<ArrayList>();
    std::thread worker(
        [moved = std::move(tree)]() mutable
        {
            EXPECT_EQ(moved.Count(), 100);
            moved = nullptr;
        });
    // The join makes sure the worker's release is complete before the chunks are counted.
    worker.join();
    EXPECT_GT(TableArena::LiveChunkCount(), before);
    EXPECT_EQ(kept[0], Value(7));
    kept = nullptr;
    EXPECT_EQ(TableArena::LiveChunkCount(), before);
}

} // namespace
