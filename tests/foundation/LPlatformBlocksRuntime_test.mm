// The blocks runtime the program links: Block_copy must move a stack block to the heap.
// libgnustep-base exports its own _Block_copy, which returns a clang stack block unchanged;
// when it wins the symbol lookup (libBlocksRuntime linked after gnustep-base), every stored
// block points into a dead stack frame.
#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

typedef int (^IntBlock)(void);

IntBlock MakeCopied(int value)
{
    IntBlock onStack = ^{ return value; };
    return Block_copy(onStack);
}

TEST(PlatformBlocksRuntime, BlockCopyMovesStackBlocksToTheHeap)
{
    int local = 7;
    IntBlock onStack = ^{ return local; };
    IntBlock copied = Block_copy(onStack);
    EXPECT_NE((void*)onStack, (void*)copied);
    Block_release(copied);

    IntBlock blocks[3];
    for (int i = 0; i < 3; i++)
        blocks[i] = MakeCopied(i + 1);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(i + 1, blocks[i]());
        Block_release(blocks[i]);
    }
    Dl_info info;
    if (dladdr((void*)&_Block_copy, &info)) {
        EXPECT_NE(nullptr, strstr(info.dli_fname, "BlocksRuntime")) << "_Block_copy comes from " << info.dli_fname;
    }
}

}  // namespace
