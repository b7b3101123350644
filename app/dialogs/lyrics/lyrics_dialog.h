#pragma once
// TMainLyricDlg: the lyrics editor "Staff Lyrics" (557) on one staff: the "Configuration" page
// (TLyricDataPage, 555) and eight line pages "Lyric 1", "2" ... "8" (TLyricXPage, 556), each
// enabled while its line exists. The request's form is copied; Form() answers the edited one
// after OK. Only the pages that were shown apply, and a line page whose text was not changed
// leaves its line alone; a line page refuses OK with a text longer than its field takes.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <array>
#include <memory>

#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/base/app_property_page.h"
#include "notation/lyrics/staff_lyrics_form.h"

class QCheckBox;

namespace kvt {

class TEditNumber;
class TMainLyricDlg;

class TLyricDataPage : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 555;
  static constexpr int32_t kLineCountId = 101;
  static constexpr int32_t kPlacementId = 102;
  static constexpr int32_t kOffsetId = 103;
  static constexpr int32_t kAlignId = 104;
  static constexpr int32_t kUnderscoreId = 105;
  static constexpr int32_t kUpperId = 201;
  static constexpr int32_t kLowerId = 202;

  TLyricDataPage(TMainLyricDlg& dialog, TLyricsRequest& request);
  void TransferData(TTransferDirection direction) override;

protected:
  void CreateControls(QWidget& window) override;

private:
  // The tabs of the lines that exist, then the sizes when count, placement or offset moved.
  void LineCountChanged();
  void AdjustSizes();

  TMainLyricDlg& owner;
  TLyricsRequest& request;
  bool setUp = false;
  int adjustedCount = -1;
  int adjustedPlacement = -1;
  int adjustedOffset = 0;
  QPointer<QComboBox> lineCount;
  QPointer<QComboBox> align;
  QPointer<QComboBox> placement;
  QPointer<TEditNumber> offset;
  QPointer<QCheckBox> underscore;
  QPointer<TEditNumber> upper;
  QPointer<TEditNumber> lower;
};

class TLyricXPage : public TKVTPropertyPage {
public:
  static constexpr int32_t kPageId = 556;
  static constexpr int32_t kTextId = 101;

  TLyricXPage(TMainLyricDlg& dialog, TLyricsRequest& request, int line);
  void TransferData(TTransferDirection direction) override;
  // False (with a message) for a text longer than the field takes.
  bool IsPageValid() override;
  QPlainTextEdit* Field() const { return field; }

protected:
  void CreateControls(QWidget& window) override;

private:
  TLyricsRequest& request;
  int line;
  bool editable = true;
  QPointer<QPlainTextEdit> field;
};

class TMainLyricDlg : public TKVTPropertyDlg {
public:
  static constexpr int32_t kDialogId = 557;

  TMainLyricDlg(QWidget* parent, const TLyricsRequest& request);
  ~TMainLyricDlg() override;

  const TLyricsForm& Form() const { return request.form; }
  TLyricDataPage& DataPage() const { return *data; }
  TLyricXPage& LinePage(int line) const { return *lines[size_t(line)]; }
  // Enables the tab of each line below the count.
  void EnableLinePages(int count);

private:
  TLyricsRequest request;
  std::unique_ptr<TLyricDataPage> data;
  std::array<std::unique_ptr<TLyricXPage>, TStaffLyrics::MaxStaffLyrics> lines;
};

// Runs the editor modally; true on OK, with the edited form in the request.
bool EditLyrics(QWidget* parent, TLyricsRequest& request);

}  // namespace kvt
