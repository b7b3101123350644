// ExactCast finds only an object of exactly the final class asked for.
#include <gtest/gtest.h>

#include "utils/exact_cast.h"

namespace kvt {
namespace {

struct TBase {
  virtual ~TBase() = default;
};
struct TLeaf final : TBase {};
struct TOther final : TBase {};

TEST(ExactCastTest, FindsOnlyTheExactFinalClass) {
  TLeaf leaf;
  TOther other;
  TBase base;
  TBase* const leafBase = &leaf;
  EXPECT_EQ(ExactCast<TLeaf>(leafBase), &leaf);
  EXPECT_EQ(ExactCast<TLeaf>(static_cast<TBase*>(&other)), nullptr);
  EXPECT_EQ(ExactCast<TLeaf>(&base), nullptr);
  EXPECT_EQ(ExactCast<TLeaf>(static_cast<TBase*>(nullptr)), nullptr);
  const TBase* const constBase = &leaf;
  EXPECT_EQ(ExactCast<const TLeaf>(constBase), &leaf);
}

}  // namespace
}  // namespace kvt
