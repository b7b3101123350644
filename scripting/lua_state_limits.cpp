#include "scripting/lua_state_limits.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "scripting/script_clock.h"

namespace kvt {

namespace {

// An allocation at least this large may precede a long copy: the deadline is looked at first.
constexpr size_t kLargeAllocationBytes = size_t{1} << 16;
// A large block is made ready this much at a time between looks at the deadline, one write
// to each page (the smallest page size there is).
constexpr size_t kTouchStepBytes = size_t{1} << 20;
constexpr size_t kPageBytes = 4096;
// Small allocations look at the clock now and then, for C loops that only make small objects.
constexpr int kAllocationsPerClockLook = 256;
// Looks of small allocations past the deadline before the allocator ends the script itself.
// Until then the count hook, which runs far more often while Lua code runs, ends it and can
// name the script's line; an allocation refused names none.
constexpr int kSmallLooksBeforeRefusal = 4;
// How far down the stack an end looks for a line of the script's own.
constexpr int kPlaceSearchLevels = 32;

}  // namespace

TLuaStateLimits::TLuaStateLimits(size_t capBytes) : cap(capBytes) {}

TLuaStateLimits::~TLuaStateLimits() = default;

lua_State* TLuaStateLimits::NewState() {
  TCapScope unlimited(*this, false);
  return lua_newstate(&TLuaStateLimits::Allocate, this);
}

TLuaStateLimits* TLuaStateLimits::FromState(lua_State* L) {
  void* ud = nullptr;
  if (L == nullptr || lua_getallocf(L, &ud) != &TLuaStateLimits::Allocate) return nullptr;
  return static_cast<TLuaStateLimits*>(ud);
}

void* TLuaStateLimits::Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* self = static_cast<TLuaStateLimits*>(ud);
  // Without a block, osize only tells the kind of object being made.
  const size_t oldSize = ptr != nullptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    self->inUse -= oldSize;
    return nullptr;
  }
  if (nsize > oldSize && self->enforced) {
    if (nsize - oldSize > self->cap - std::min(self->cap, self->inUse)) {
      self->refused = true;
      return nullptr;
    }
    if (self->IsDeadlineRefusal(nsize, oldSize)) return nullptr;
    if (nsize - oldSize >= kLargeAllocationBytes && self->callDepth > 0 &&
        self->endMessage == nullptr)
      return self->AllocateBeforeCopy(ptr, oldSize, nsize);
  }
  void* block = std::realloc(ptr, nsize);
  if (block == nullptr) return nullptr;
  ++self->allocations;
  self->inUse = self->inUse - oldSize + nsize;
  return block;
}

void* TLuaStateLimits::AllocateBeforeCopy(void* ptr, size_t oldSize, size_t nsize) {
  // A new block rather than realloc: a refusal must leave the old block where it was.
  auto* block = static_cast<char*>(std::malloc(nsize));
  if (block == nullptr) return nullptr;
  // The first write to each page of a fresh block is most of what a large copy costs (the
  // system makes the page then; on a loaded machine seconds for a few hundred megabytes),
  // while the copy itself runs unchecked. Made here, a step at a time with the deadline
  // looked at between steps, the copy that follows is a quick one.
  for (size_t done = 0; done < nsize;) {
    const size_t end = std::min(nsize, done + kTouchStepBytes);
    for (size_t at = done; at < end; at += kPageBytes) static_cast<volatile char*>(block)[at] = 0;
    done = end;
    if (done < nsize && IsPastDeadline()) {
      if (const char* message = OnDeadlinePassed()) {
        std::free(block);
        endMessage = message;
        refusedForDeadline = nsize;
        return nullptr;
      }
    }
  }
  if (ptr != nullptr) {
    std::memcpy(block, ptr, oldSize);
    std::free(ptr);
  }
  ++allocations;
  inUse = inUse - oldSize + nsize;
  return block;
}

bool TLuaStateLimits::IsDeadlineRefusal(size_t nsize, size_t oldSize) {
  if (refusedForDeadline != 0) {
    const bool retry = refusedForDeadline == nsize;
    refusedForDeadline = 0;
    if (retry) return true;
  }
  if (callDepth == 0 || endMessage != nullptr) return false;
  const bool small = nsize - oldSize < kLargeAllocationBytes;
  if (small && ++allocationsSinceClock < kAllocationsPerClockLook) return false;
  allocationsSinceClock = 0;
  if (!IsPastDeadline()) {
    smallLooksPastDeadline = 0;
    return false;
  }
  if (small && ++smallLooksPastDeadline < kSmallLooksBeforeRefusal) return false;
  smallLooksPastDeadline = 0;
  const char* message = OnDeadlinePassed();
  if (message == nullptr) return false;
  endMessage = message;
  refusedForDeadline = nsize;
  return true;
}

bool TLuaStateLimits::IsScriptSource(const char*) const { return true; }

TLuaStateLimits::TCapScope::TCapScope(TLuaStateLimits& limits, bool enforce)
    : limits(limits), saved(limits.enforced) {
  limits.enforced = enforce;
}

TLuaStateLimits::TCapScope::~TCapScope() { limits.enforced = saved; }

void TLuaStateLimits::SetDeadline(int64_t milliseconds) {
  deadline = ScriptClockNowMs() + milliseconds;
}

int64_t TLuaStateLimits::GetRemainingTime() const { return deadline - ScriptClockNowMs(); }

bool TLuaStateLimits::IsPastDeadline() const { return ScriptClockNowMs() > deadline; }

TLuaStateLimits::TDeadlineScope::TDeadlineScope(TLuaStateLimits& limits, int64_t milliseconds)
    : limits(limits),
      outerDeadline(limits.deadline),
      pausedAtStart(limits.pausedTotal),
      outerEnd(limits.endMessage) {
  const int64_t own = ScriptClockNowMs() + milliseconds;
  limits.deadline = limits.callDepth > 0 ? std::min(outerDeadline, own) : own;
  if (limits.callDepth == 0) limits.endMessage = nullptr;
  ++limits.callDepth;
}

TLuaStateLimits::TDeadlineScope::~TDeadlineScope() {
  --limits.callDepth;
  limits.deadline = outerDeadline + (limits.pausedTotal - pausedAtStart);
  limits.endMessage = limits.callDepth > 0 ? outerEnd : nullptr;
  if (limits.callDepth == 0) limits.refusedForDeadline = 0;
}

TLuaStateLimits::TDialogTimeScope::TDialogTimeScope(TLuaStateLimits& limits)
    : limits(limits), openedAt(ScriptClockNowMs()) {}

TLuaStateLimits::TDialogTimeScope::~TDialogTimeScope() {
  const int64_t open = std::max<int64_t>(0, ScriptClockNowMs() - openedAt);
  limits.deadline += open;
  limits.pausedTotal += open;
}

bool TLuaStateLimits::PushScriptPlace(lua_State* L, int fromLevel) const {
  lua_Debug ar;
  for (int level = fromLevel; level < fromLevel + kPlaceSearchLevels && lua_getstack(L, level, &ar);
       ++level) {
    if (lua_getinfo(L, "Sl", &ar) != 0 && ar.currentline > 0 && IsScriptSource(ar.source)) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return true;
    }
  }
  lua_pushliteral(L, "");
  return false;
}

void TLuaStateLimits::EndScript(lua_State* L, const char* message) {
  endMessage = message;
  refusedForDeadline = 0;
  // From level 0: in a count hook that is the running function itself; in a C function it is
  // the C function, which has no line, and its caller comes next.
  PushScriptPlace(L, 0);
  lua_pushstring(L, message);
  lua_concat(L, 2);
  lua_error(L);
  // lua_error does not return; this keeps the promise of [[noreturn]] for the compiler.
  std::abort();
}

void CheckScriptDeadline(lua_State* L) {
  TLuaStateLimits* limits = TLuaStateLimits::FromState(L);
  if (limits == nullptr) return;
  if (limits->IsEnded()) limits->EndScript(L, limits->GetEndMessage());
  if (limits->IsPastDeadline()) {
    if (const char* message = limits->OnDeadlinePassed()) limits->EndScript(L, message);
  }
}

}  // namespace kvt
