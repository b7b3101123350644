#pragma once
// TFileDialogs: the dialogs of File > New and File > History, and the notice after opening an
// experimental file, as the frame's commands reach them. The application installs
// TQtFileDialogs; TNullFileDialogs answers as a headless run needs (every dialog cancelled),
// and tests script their own.

#include <string>

class QWidget;

namespace kvt {

struct THistoryList;
struct TScoreSongInfo;

class TFileDialogs {
public:
  virtual ~TFileDialogs() = default;
  virtual bool IsAvailable() const { return true; }
  // The template dialog over the Templates folder: IDOK with the template's path in `path`
  // ("" for the blank score), IDCANCEL, or kTemplateBrowse.
  virtual int ChooseTemplate(QWidget* parent, const std::string& templatesFolder,
                             std::string& path) = 0;
  // A score file to take as a template, asked for in `folder`; false when cancelled.
  virtual bool BrowseTemplate(QWidget* parent, const std::string& folder, std::string& path) = 0;
  // The File Info dialog; true on OK, and only then is `info` changed.
  virtual bool EditFileInfo(QWidget* parent, TScoreSongInfo& info) = 0;
  // The History dialog; true when an entry was chosen. The entries are written back either way.
  virtual bool ChooseRecentFile(QWidget* parent, THistoryList& list) = 0;
  // The "Experimental File" notice after a score that uses experimental features loaded.
  virtual void ShowExperimentalNotice(QWidget* parent, const std::string& path) = 0;
  // A score's text in the code dialog under `caption` with the button "Open"; true on Open,
  // and only then is `text` the edited text.
  virtual bool EditScoreText(QWidget* parent, const std::string& caption, std::string& text) = 0;
};

// The template dialog's Browse result.
inline constexpr int kTemplateBrowse = 1001;

class TNullFileDialogs final : public TFileDialogs {
public:
  bool IsAvailable() const override { return false; }
  int ChooseTemplate(QWidget*, const std::string&, std::string&) override;
  bool BrowseTemplate(QWidget*, const std::string&, std::string&) override { return false; }
  bool EditFileInfo(QWidget*, TScoreSongInfo&) override { return false; }
  bool ChooseRecentFile(QWidget*, THistoryList&) override { return false; }
  void ShowExperimentalNotice(QWidget*, const std::string&) override {}
  bool EditScoreText(QWidget*, const std::string&, std::string&) override { return false; }
};

class TQtFileDialogs final : public TFileDialogs {
public:
  int ChooseTemplate(QWidget* parent, const std::string& templatesFolder,
                     std::string& path) override;
  bool BrowseTemplate(QWidget* parent, const std::string& folder, std::string& path) override;
  bool EditFileInfo(QWidget* parent, TScoreSongInfo& info) override;
  bool ChooseRecentFile(QWidget* parent, THistoryList& list) override;
  void ShowExperimentalNotice(QWidget* parent, const std::string& path) override;
  bool EditScoreText(QWidget* parent, const std::string& caption, std::string& text) override;
};

}  // namespace kvt
