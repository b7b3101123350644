#pragma once
// TToolbarSet: what the toolbar dialogs change, the frame's application toolbars. The dialogs
// rearrange the toolbars of the list themselves; the set makes the gadgets, knows the piano
// and its styles, and keeps the arrangement (the toolbar file).
//
// UI thread only; the set outlives the dialogs that use it.

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace kvt {

class TToolbarList;

class TToolbarSet {
public:
  virtual ~TToolbarSet() = default;

  virtual TToolbarList& List() = 0;
  // A new gadget for a command id (negative: a separator), not yet on a toolbar.
  virtual QWidget* CreateGadget(int32_t id) = 0;
  // Whether some toolbar holds the piano bar.
  virtual bool HasPiano() const = 0;
  // Destroys every toolbar, forgets their places, makes the default toolbars and deletes the
  // toolbar file.
  virtual void RestoreDefaults() = 0;
  // Writes the toolbar file; false when that failed.
  virtual bool Save() = 0;
  // The export of every button's source picture, asking the user first.
  virtual void ExpertExport(QWidget* parent) = 0;

  // The piano styles (the sections of the piano configuration file), the chosen one, and
  // choosing one (stored, and taken by the piano bar when it exists).
  virtual QStringList PianoStyles() const = 0;
  virtual QString PianoStyle() const = 0;
  virtual void SetPianoStyle(const QString& style) = 0;
};

// The command id a gadget stands for in the toolbar file: a button's id, the piano's 57, -1
// for separators and gadgets without an id.
int32_t GadgetCommandId(const QWidget* gadget);
// Marks a control gadget (the piano) with its command id for GadgetCommandId.
void SetGadgetCommandId(QWidget* gadget, int32_t id);

}  // namespace kvt
