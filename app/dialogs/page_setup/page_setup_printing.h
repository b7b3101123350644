#pragma once
// TPageSetupPrinting: what the page setup dialog asks of printing, which lives above it: the
// printer report, the count of printed pages and the print preview, each with the dialog's
// settings (not yet applied to the score). The program's version uses its printer, the PDF printer
// when no print system is installed; the null version stands for no printer at all: no rows, no
// count, and for the preview the message that there is no default printer.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace kvt {

class TLongTaskCancel;
struct TPageSetupForm;

class TPageSetupPrinting {
public:
  virtual ~TPageSetupPrinting() = default;
  // The printer report, one (label, information) pair a line, with form's margins.
  virtual std::vector<std::pair<QString, QString>> Report(const TPageSetupForm& form) = 0;
  // The pages the score prints to with form's settings; empty without a printer or when
  // cancel answered true. The score is left as it was.
  virtual std::optional<int> CountPages(const TPageSetupForm& form, TLongTaskCancel& cancel) = 0;
  // Runs the print preview of the score with form's settings, modal to parent; without a
  // printer tells so and answers false. The score is left as it was.
  virtual bool Preview(QWidget* parent, const TPageSetupForm& form) = 0;
};

class TNullPageSetupPrinting final : public TPageSetupPrinting {
public:
  std::vector<std::pair<QString, QString>> Report(const TPageSetupForm&) override { return {}; }
  std::optional<int> CountPages(const TPageSetupForm&, TLongTaskCancel&) override {
    return std::nullopt;
  }
  bool Preview(QWidget* parent, const TPageSetupForm&) override;
};

}  // namespace kvt
