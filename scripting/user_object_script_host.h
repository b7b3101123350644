#pragma once
// TUserObjectScriptHost: the real user-object host of both sides (notation and playback, and
// measuring and drawing): it calls the methods of each object's plug-in type through the
// registry (user_object_plugins.h) with the run context and time limit of each call. A type
// that is not loaded or is suspended does nothing: objects measure 0 (the editor then shows
// its placeholder mark), draw and play nothing, and keep their parameters.
//
// The registry and its host must outlive this object; calls come from the UI thread.

#include <set>
#include <string>
#include <vector>

#include "draw/user_object_draw_host.h"
#include "notation/services/user_object_host.h"

namespace kvt {

class TUserObjectPlugins;

// The most entries of a plug-in's menu, and of one choice's list.
inline constexpr int kMaxPluginMenuEntries = 23;
inline constexpr int kMaxPluginMenuChoices = 62;
inline constexpr size_t kMaxPluginMenuText = 63;

class TUserObjectScriptHost final : public TUserObjectHost, public TUserObjectDrawHost {
public:
  explicit TUserObjectScriptHost(TUserObjectPlugins& plugins) : plugins(plugins) {}

  // --- TUserObjectHost ---
  bool IsUserObjectTypeLoaded(const char* typeName) override;
  std::vector<std::string> ListLoadedUserObjectTypes(int capacity) override;
  void PlayUserObject(TSimpleNtnIdx& index, TStaffContextState& state,
                      TMidiFileBuf* buffer) override;
  void RunUserObjectAudit(TSimpleNtnIdx& index) override;
  void SpinUserObject(TSimpleNtnIdx& index, int steps) override;
  void TransposeUserObject(TSimpleNtnIdx& index, const TStaffContextState& state, int semitones,
                           int keyOffset, bool option) override;
  void ReloadUserObjectTypes() override;
  std::vector<TUserObjectPopupEntry> GetUserObjectPopup(TSimpleNtnIdx& index) override;
  bool RunUserObjectMenu(TSimpleNtnIdx& index, TKVTUserObject& edited, int entry, int choice,
                         void* ownerWindow) override;

  // --- TUserObjectDrawHost ---
  int UserObjectWidth(TSimpleNtnIdx& index, TStaffLayoutView& layout,
                      TStaffDrawPos& drawPos) override;
  void UserObjectDraw(TSimpleNtnIdx& index, TStaffLayoutView& layout, TStaffDrawPos& drawPos,
                      int x) override;

  bool CreateUserObject(TKVTUserObject& object, void* ownerWindow) override;

private:
  TUserObjectPlugins& plugins;
  // The menu entry numbers (1-based) behind the command and choice entries of the last popup.
  std::vector<int> menuNumbers;
  // The types whose too wide width was named in the alert log.
  std::set<std::string> tooWideReported;
};

}  // namespace kvt
