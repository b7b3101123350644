// The deadlines of script calls: nesting, dialog time, and the clock they run on.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include <cstring>

#include "scripting/lua_state_limits.h"
#include "scripting/script_clock.h"

namespace kvt {
namespace {

class TTestLimits final : public TLuaStateLimits {
public:
  explicit TTestLimits(size_t cap = 1 << 20, const char* end = nullptr)
      : TLuaStateLimits(cap), end(end) {}
  const char* OnDeadlinePassed() override {
    ++asked;
    if (end == nullptr) SetDeadline(60000);
    return end;
  }
  const char* end;
  int asked = 0;
};

TEST(LuaStateLimitsTest, NestedCallGetsTheEarlierDeadlineAndGivesTheOuterBack) {
  TTestLimits limits;
  TLuaStateLimits::TDeadlineScope outer(limits, 500);
  const int64_t outerDeadline = limits.GetDeadline();
  {
    // A longer own time cannot outlast the outer call.
    TLuaStateLimits::TDeadlineScope inner(limits, 60000);
    EXPECT_EQ(limits.GetDeadline(), outerDeadline);
  }
  {
    TLuaStateLimits::TDeadlineScope inner(limits, 10);
    EXPECT_LT(limits.GetDeadline(), outerDeadline);
  }
  EXPECT_EQ(limits.GetDeadline(), outerDeadline);
}

// The end of a script stays within the call it ended: an inner call's end goes when the inner
// call closes, and the next outermost call starts afresh.
TEST(LuaStateLimitsTest, AnEndedScriptStaysEndedOnlyWithinItsCall) {
  TTestLimits limits;
  {
    TLuaStateLimits::TDeadlineScope outer(limits, 500);
    EXPECT_FALSE(limits.IsEnded());
    {
      TLuaStateLimits::TDeadlineScope inner(limits, 500);
      limits.MarkEnded("Execution limit exceeded.");
      EXPECT_TRUE(limits.IsEnded());
    }
    EXPECT_FALSE(limits.IsEnded());
    limits.MarkEnded("Memory usage limit exceeded.");
    {
      TLuaStateLimits::TDeadlineScope inner(limits, 500);
      EXPECT_STREQ(limits.GetEndMessage(), "Memory usage limit exceeded.");
    }
    EXPECT_TRUE(limits.IsEnded());
  }
  TLuaStateLimits::TDeadlineScope next(limits, 500);
  EXPECT_FALSE(limits.IsEnded());
}

TEST(LuaStateLimitsTest, DialogTimeMovesEveryOpenDeadline) {
  TTestLimits limits;
  TLuaStateLimits::TDeadlineScope outer(limits, 100);
  const int64_t outerDeadline = limits.GetDeadline();
  {
    TLuaStateLimits::TDeadlineScope inner(limits, 100);
    const int64_t innerDeadline = limits.GetDeadline();
    {
      TLuaStateLimits::TDialogTimeScope dialog(limits);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EXPECT_GE(limits.GetDeadline() - innerDeadline, 140);
    EXPECT_FALSE(limits.IsPastDeadline());
  }
  EXPECT_GE(limits.GetDeadline() - outerDeadline, 140);
  EXPECT_FALSE(limits.IsPastDeadline());
}

// With no count hook at all, the allocator alone ends a script past its deadline when the
// owner says so, whether the script makes many small objects or a few large strings; an owner
// that lets it go on sees it finish.
TEST(LuaStateLimitsTest, TheAllocatorEndsAScriptPastItsDeadline) {
  const struct {
    const char* script;
    const char* end;
    int status;
  } cases[] = {
      {"local t = {} for i = 1, 2^20 do t[i] = {} end", "Time is up.", LUA_ERRMEM},
      {"for i = 1, 64 do local s = ('x'):rep(2^18 + i) end", "Time is up.", LUA_ERRMEM},
      {"local t = {} for i = 1, 2^12 do t[i] = {} end", nullptr, LUA_OK},
      {"for i = 1, 64 do local s = ('x'):rep(2^18 + i) end", nullptr, LUA_OK},
  };
  for (const auto& c : cases) {
    TTestLimits limits(size_t{1} << 30, c.end);
    lua_State* L = limits.NewState();
    ASSERT_NE(L, nullptr);
    {
      TLuaStateLimits::TCapScope unlimited(limits, false);
      luaL_openlibs(L);
      ASSERT_EQ(luaL_loadstring(L, c.script), LUA_OK);
    }
    {
      TLuaStateLimits::TDeadlineScope deadline(limits, -1);
      EXPECT_EQ(lua_pcall(L, 0, 0, 0), c.status) << c.script;
      if (c.end != nullptr) {
        ASSERT_TRUE(limits.IsEnded()) << c.script;
        EXPECT_STREQ(limits.GetEndMessage(), c.end);
      }
      EXPECT_GE(limits.asked, 1) << c.script;
    }
    EXPECT_FALSE(limits.IsEnded());
    lua_close(L);
  }
}

// The owner of a deadline that has always just passed: every look asks, and the end comes at
// the ask numbered endAt (never for 0).
class TAlwaysLateLimits final : public TLuaStateLimits {
public:
  explicit TAlwaysLateLimits(int endAt) : TLuaStateLimits(size_t{1} << 30), endAt(endAt) {}
  const char* OnDeadlinePassed() override {
    if (++asked == endAt) return "Time is up.";
    SetDeadline(-1);
    return nullptr;
  }
  int endAt;
  int asked = 0;
};

// A state's allocator, called as Lua calls it.
class TStateAllocator {
public:
  explicit TStateAllocator(TLuaStateLimits& limits) : L(limits.NewState()) {
    if (L != nullptr) allocate = lua_getallocf(L, &ud);
  }
  ~TStateAllocator() {
    if (L != nullptr) lua_close(L);
  }
  bool IsValid() const { return L != nullptr; }
  void* operator()(void* block, size_t oldSize, size_t newSize) {
    return allocate(ud, block, oldSize, newSize);
  }

private:
  lua_State* L;
  void* ud = nullptr;
  lua_Alloc allocate = nullptr;
};

// Writing the pages of a fresh block is the slow part of a large copy: the allocator does it a
// step at a time, looking at the deadline between steps, so the copy that follows cannot
// outlast the deadline by much. An end met meanwhile refuses the block and keeps the old one.
TEST(LuaStateLimitsTest, ALargeBlockIsMadeReadyUnderTheDeadline) {
  constexpr size_t kSmall = 4096;
  constexpr size_t kLarge = size_t{64} << 20;
  {
    TAlwaysLateLimits limits(0);
    TStateAllocator allocate(limits);
    ASSERT_TRUE(allocate.IsValid());
    TLuaStateLimits::TDeadlineScope deadline(limits, -1);
    void* block = allocate(nullptr, LUA_TSTRING, kLarge);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(limits.asked, 32);
    allocate(block, kLarge, 0);
  }
  TAlwaysLateLimits limits(3);
  TStateAllocator allocate(limits);
  ASSERT_TRUE(allocate.IsValid());
  TLuaStateLimits::TDeadlineScope deadline(limits, -1);
  auto* small = static_cast<char*>(allocate(nullptr, LUA_TSTRING, kSmall));
  ASSERT_NE(small, nullptr);
  std::memset(small, 'k', kSmall);
  const size_t inUse = limits.GetBytesInUse();
  EXPECT_EQ(allocate(small, kSmall, kLarge), nullptr);
  EXPECT_TRUE(limits.IsEnded());
  EXPECT_EQ(limits.GetBytesInUse(), inUse);
  EXPECT_EQ(small[0], 'k');
  EXPECT_EQ(small[kSmall - 1], 'k');
  allocate(small, kSmall, 0);
}

// Past the deadline, small allocations go on for a while before the allocator ends the script:
// while Lua code runs, the count hook comes first and names the script's line, which an
// allocation refused cannot. A C loop that makes only small objects still ends soon after.
TEST(LuaStateLimitsTest, SmallAllocationsLeaveTheEndToTheCountHookAtFirst) {
  TAlwaysLateLimits limits(1);
  TStateAllocator allocate(limits);
  ASSERT_TRUE(allocate.IsValid());
  TLuaStateLimits::TDeadlineScope deadline(limits, -1);
  std::vector<void*> blocks;
  while (blocks.size() < 4096) {
    void* block = allocate(nullptr, LUA_TTABLE, 64);
    if (block == nullptr) break;
    blocks.push_back(block);
  }
  EXPECT_GT(blocks.size(), 3u * 256u);
  EXPECT_LT(blocks.size(), 4u * 256u);
  EXPECT_TRUE(limits.IsEnded());
  EXPECT_EQ(limits.asked, 1);
  for (void* block : blocks) allocate(block, 64, 0);
}

TEST(LuaStateLimitsTest, DeadlinesAreSixtyFourBitMilliseconds) {
  TTestLimits limits;
  // Beyond 49.7 days of 32-bit milliseconds, a deadline still compares right.
  const int64_t now = ScriptClockNowMs();
  limits.SetDeadline(int64_t{1} << 33);
  EXPECT_GT(limits.GetDeadline(), now + (int64_t{1} << 32));
  EXPECT_FALSE(limits.IsPastDeadline());
  limits.SetDeadline(-1);
  EXPECT_TRUE(limits.IsPastDeadline());
}

}  // namespace
}  // namespace kvt
