#pragma once
// TLuaStateLimits: what keeps one Lua state inside its bounds: an allocator with a hard cap on
// the bytes the state holds, and a wall-clock deadline for the running call.
//
// The object is the allocator's user data of the state it makes (NewState), so any function
// running in the state finds it again (FromState). It must outlive the state.
//
// Memory: while the cap is enforced, an allocation that would take the state past the cap is
// refused, and Lua raises its memory error (after an emergency collection). Host code that
// touches the state outside a script call runs with the cap lifted (TCapScope), so the host
// itself never meets a memory error outside protected mode.
//
// Time: the count hook and every C function that can run long (pattern matching, string
// repetition, sorting, joining) call CheckScriptDeadline; once the deadline has passed the
// owner decides (OnDeadlinePassed): the sandbox ends the script, the user-tool runtime asks
// the user. The allocator asks too, during a call (TDeadlineScope): a single operation that
// copies hundreds of megabytes (a concatenation, a library call) allocates before it copies,
// and the allocator makes a large block's pages ready (the slow part of such a copy) step by
// step under the deadline, so no step between two checks is longer than one copy between
// ready pages. An allocation refused there
// raises Lua's memory error, which carries the end on like any other. Deadlines nest
// (TDeadlineScope); time spent in a dialog is not charged (TDialogTimeScope).
//
// Ending: a limit that stops a script ends it (EndScript), and nothing the script runs may
// catch that: every later check raises the same error again, and the protected call offered
// to scripts (limited_pcall.h) passes it on. A memory error that reaches such a call ends the
// script too. Finalizers run outside every check, so no script may set one (the sandbox's
// setmetatable refuses __gc). A call's end stays inside it: a TDeadlineScope clears the end
// when the outermost call starts, and brings back the outer state when it closes.

#include <cstddef>
#include <cstdint>

#include <lua.hpp>

namespace kvt {

class TLuaStateLimits {
public:
  explicit TLuaStateLimits(size_t capBytes);
  virtual ~TLuaStateLimits();
  TLuaStateLimits(const TLuaStateLimits&) = delete;
  TLuaStateLimits& operator=(const TLuaStateLimits&) = delete;

  // A new state on this allocator; null when even that fails. The caller closes it.
  lua_State* NewState();
  // The limits of a state made by NewState; null for any other state.
  static TLuaStateLimits* FromState(lua_State* L);

  // --- memory ---
  size_t GetCap() const { return cap; }
  size_t GetBytesInUse() const { return inUse; }
  // Allocations and reallocations to a non-zero size since the state was made.
  int64_t GetAllocationCount() const { return allocations; }
  void ResetAllocationCount() { allocations = 0; }
  // True once an allocation has been refused since the last ClearRefused.
  bool WasRefused() const { return refused; }
  void ClearRefused() { refused = false; }

  // Lifts the cap for host code running outside script calls; scopes nest.
  class TCapScope {
  public:
    TCapScope(TLuaStateLimits& limits, bool enforce);
    ~TCapScope();
    TCapScope(const TCapScope&) = delete;
    TCapScope& operator=(const TCapScope&) = delete;

  private:
    TLuaStateLimits& limits;
    bool saved;
  };

  // --- time ---
  int64_t GetDeadline() const { return deadline; }
  // deadline = now + milliseconds.
  void SetDeadline(int64_t milliseconds);
  // deadline - now (negative once passed).
  int64_t GetRemainingTime() const;
  bool IsPastDeadline() const;
  // Called once the deadline has passed: the message that ends the script (a literal), or
  // null when it goes on, with the deadline re-armed. It may be asked inside the allocator, so
  // it must not touch the state.
  virtual const char* OnDeadlinePassed() = 0;
  // Whether a chunk's source (lua_Debug::source) is the script's own, so that an end names a
  // place in it; every source is, unless the owner runs scripts of its own around it.
  virtual bool IsScriptSource(const char* source) const;

  // --- ending ---
  // Marks the running script as ended by a limit and raises message in L, after the place of
  // the innermost running line of the script's own (IsScriptSource), or none when no such line
  // is near the top of the stack. message is kept as given: a literal, or text that outlives
  // the state.
  [[noreturn]] void EndScript(lua_State* L, const char* message);
  // Pushes "source:line: " of the innermost running line of the script's own at or below
  // stack level fromLevel (a few levels down at most), or "" when there is none; true when
  // there is one.
  bool PushScriptPlace(lua_State* L, int fromLevel) const;
  // Marks the running script as ended without raising (for an error already on its way).
  void MarkEnded(const char* message) { endMessage = message; }
  bool IsEnded() const { return endMessage != nullptr; }
  // The message of the end; null while the script runs on.
  const char* GetEndMessage() const { return endMessage; }
  void ClearEnded() { endMessage = nullptr; }

  // A call's own deadline of `milliseconds`: the outer call's deadline when that comes first;
  // the outer deadline comes back (moved by any dialog time in between) when the scope ends.
  class TDeadlineScope {
  public:
    TDeadlineScope(TLuaStateLimits& limits, int64_t milliseconds);
    ~TDeadlineScope();
    TDeadlineScope(const TDeadlineScope&) = delete;
    TDeadlineScope& operator=(const TDeadlineScope&) = delete;

  private:
    TLuaStateLimits& limits;
    int64_t outerDeadline;
    int64_t pausedAtStart;
    const char* outerEnd;
  };

  // The time of a dialog is not charged: the running deadline, and every outer one, moves on
  // by the time the dialog was open.
  class TDialogTimeScope {
  public:
    explicit TDialogTimeScope(TLuaStateLimits& limits);
    ~TDialogTimeScope();
    TDialogTimeScope(const TDialogTimeScope&) = delete;
    TDialogTimeScope& operator=(const TDialogTimeScope&) = delete;

  private:
    TLuaStateLimits& limits;
    int64_t openedAt;
  };

private:
  static void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize);
  // Whether a growing allocation is refused because the deadline has ended the script.
  bool IsDeadlineRefusal(size_t nsize, size_t oldSize);
  // A large growth during a call: a fresh block whose pages are made ready under the deadline
  // before any copy into it starts; null (the old block kept) when the deadline ends the
  // script meanwhile.
  void* AllocateBeforeCopy(void* ptr, size_t oldSize, size_t nsize);

  size_t cap;
  size_t inUse = 0;
  int64_t allocations = 0;
  bool refused = false;
  bool enforced = true;
  // The deadline is looked at on every large allocation and on every this many small ones.
  int allocationsSinceClock = 0;
  // Looks of small allocations in a row that found the deadline passed.
  int smallLooksPastDeadline = 0;
  // The size whose allocation the deadline refused: Lua tries it once more after an emergency
  // collection, and that try must fail too.
  size_t refusedForDeadline = 0;
  int64_t deadline = 0;
  int callDepth = 0;
  int64_t pausedTotal = 0;
  const char* endMessage = nullptr;
};

// For C functions that loop: raises the end of a script that a limit has ended, else asks the
// state's limits whether the deadline has passed (a Lua error when the owner says so). States
// without limits pass.
void CheckScriptDeadline(lua_State* L);

// Counts the steps of a long C loop and checks the deadline every 1024 steps.
class TScriptStepBudget {
public:
  explicit TScriptStepBudget(lua_State* L) : L(L) {}
  void Step() {
    if (++steps >= 1024) {
      steps = 0;
      CheckScriptDeadline(L);
    }
  }
  // Counts n steps at once (for work done in bulk, such as a block copy).
  void Steps(size_t n) {
    steps += n;
    if (steps >= 1024) {
      steps = 0;
      CheckScriptDeadline(L);
    }
  }

private:
  lua_State* L;
  size_t steps = 0;
};

}  // namespace kvt
