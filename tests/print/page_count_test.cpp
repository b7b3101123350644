#include "print/page_count.h"

#include "notation/services/long_task_cancel.h"
#include "print_fixture.h"

namespace kvt::test {
namespace {

// Answers true from its n-th question on (never when n is 0).
class TCancelFromAsk final : public TLongTaskCancel {
public:
  explicit TCancelFromAsk(int n) : n(n) {}
  bool CheckCancel() override { return n > 0 && ++asked >= n; }
  int n;
  int asked = 0;
};

class PageCountTest : public PrintFixture {};

TEST_F(PageCountTest, CountsAsPrintingLaysOutAndFollowsTheMargins) {
  std::unique_ptr<TMusicScore> score = ScoreOfPages(3);
  ASSERT_TRUE(score);
  auto device = PdfPrinter(Path("count.pdf"));
  TCancelFromAsk never(0);
  TKVBoolArray all(score->GetStaffCount());
  all.SetAll(true);
  EXPECT_EQ(CountPrintedPages(*device, *score, all, colors, services.core, never),
            std::optional<int>(3));

  TPageMargins wide = score->GetMargins();
  wide.top = wide.bottom = 4.0F;
  score->SetMargins(wide);
  const std::optional<int> widePages =
      CountPrintedPages(*device, *score, all, colors, services.core, never);
  ASSERT_TRUE(widePages);
  EXPECT_GT(*widePages, 3);
}

// A cancel at any point of the count leaves no count, not the pages reached so far.
TEST_F(PageCountTest, ACancelledCountHasNoAnswer) {
  std::unique_ptr<TMusicScore> score = ScoreOfPages(3);
  ASSERT_TRUE(score);
  auto device = PdfPrinter(Path("cancel.pdf"));
  TKVBoolArray all(score->GetStaffCount());
  all.SetAll(true);
  for (int n : {1, 2}) {
    TCancelFromAsk cancel(n);
    EXPECT_EQ(CountPrintedPages(*device, *score, all, colors, services.core, cancel), std::nullopt)
        << n;
    EXPECT_GE(cancel.asked, n) << n;
  }
}

}  // namespace
}  // namespace kvt::test
