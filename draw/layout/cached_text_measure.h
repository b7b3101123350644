#pragma once
// TCachedTextMeasure: a text measure that remembers what another measured, so that a layout
// which records its staves after every edit measures each syllable and text once, not on
// every recording. Bounded: past a few thousand texts it starts afresh.
//
// Contract: the measure behind it is not owned and must outlive its use; Use() with another
// one forgets what was measured. One thread at a time.

#include <string>
#include <unordered_map>

#include "draw/recording_context.h"

namespace kvt {

class TCachedTextMeasure final : public TTextMeasure {
public:
  // The measure asked for texts not met before; null measures as TFixedTextMeasure does.
  void Use(TTextMeasure* measure);
  TTextMetrics Measure(const TDcFont& font, std::u16string_view text) override;

private:
  TFixedTextMeasure fixed;
  TTextMeasure* inner = &fixed;
  std::unordered_map<std::string, TTextMetrics> known;
  std::string key;  // the key being looked up
};

}  // namespace kvt
