/*
 * Builds a toolbar set for the toolbar dialog tests that works on the fixture's toolbar list. It
 * creates separators for negative ids, a fixed-size plain widget for the piano command, and square
 * button gadgets for every other id. Saves, restores and exports are only counted, and the piano
 * style is only stored. RestoreDefaults empties the list and rebuilds two toolbars, the second
 * hidden. ToolbarSetFixture creates the set after the base fixture's SetUp and destroys it before
 * the base TearDown, because the set holds a reference to the base fixture's list.
 */
#pragma once
// A toolbar set over a plain main window for the toolbar dialogs' tests: gadgets are square
// buttons (the piano a plain widget marked 57), its defaults two toolbars, and it records
// saves, restores and piano styles.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "app/dialogs/toolbars/toolbar_set.h"
#include "tests/tools/toolbar_fixture.h"
#include "tools/toolbar.h"
#include "tools/toolbar_gadgets.h"
#include "tools/toolbar_list.h"

namespace kvt::test {

class TFakeToolbarSet final : public TToolbarSet {
public:
  explicit TFakeToolbarSet(TToolbarList& list) : list(list) {}

  TToolbarList& List() override { return list; }
  QWidget* CreateGadget(int32_t id) override {
    if (id < 0) return new TKVToolbarSeparatorGadget;
    if (id == kPianoControlCommand) {
      auto* piano = new QWidget;
      piano->setFixedSize(60, 20);
      SetGadgetCommandId(piano, id);
      // Held in a QPointer, so once the widget is destroyed HasPiano reads null instead of a
      // dangling pointer.
      this->piano = piano;
      return piano;
    }
    return new TToolbarButtonGadget({}, id, TToolbarButtonGadget::Plain, true, 0, SquareGlyph);
  }
  // A piano that was created but never added anywhere has no parent, so it does not count as
  // present.
  bool HasPiano() const override { return piano != nullptr && piano->parentWidget() != nullptr; }
  void RestoreDefaults() override {
    ++restores;
    while (!list.Toolbars().empty()) delete list.Toolbars().back();
    Make("Alpha", TBRS_ALIGN_TOP, {2, 3});
    Make("Beta", TBRS_ALIGN_TOP | TBRS_HIDDEN, {80});
  }
  bool Save() override {
    ++saves;
    return true;
  }
  void ExpertExport(QWidget*) override { ++exports; }
  QStringList PianoStyles() const override { return {"Default", "Large"}; }
  QString PianoStyle() const override { return pianoStyle; }
  void SetPianoStyle(const QString& style) override { pianoStyle = style; }

  // A toolbar with the gadgets of ids.
  TToolbar* Make(const QString& title, uint16_t style, const std::vector<int32_t>& ids) {
    // The new toolbar is filled through CreateGadget, so a piano id here also sets the piano
    // pointer.
    TToolbar* toolbar = list.Add(title, style, true);
    for (const int32_t id : ids) toolbar->AddGadget(CreateGadget(id));
    return toolbar;
  }

  TToolbarList& list;
  QPointer<QWidget> piano;
  int saves = 0;
  int restores = 0;
  int exports = 0;
  QString pianoStyle = "Default";
};

// The ids of a toolbar's gadgets.
inline std::vector<int32_t> GadgetIds(const TToolbar& toolbar) {
  std::vector<int32_t> ids;
  for (const QWidget* gadget : toolbar.Gadgets().Gadgets()) ids.push_back(GadgetCommandId(gadget));
  return ids;
}

class ToolbarSetFixture : public ToolbarFixture {
protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    // Created after the base SetUp because the set binds to *list, which that SetUp provides.
    set = std::make_unique<TFakeToolbarSet>(*list);
  }
  void TearDown() override {
    // Reset before the base TearDown so the set never outlives the list it refers to.
    set.reset();
    ToolbarFixture::TearDown();
  }
  std::vector<QString> Titles() const {
    std::vector<QString> titles;
    for (const TToolbar* toolbar : list->Toolbars()) titles.push_back(toolbar->Title());
    return titles;
  }

  std::unique_ptr<TFakeToolbarSet> set;
};

}  // namespace kvt::test
