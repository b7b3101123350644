#pragma once
// The letters that stand for a note's accidental and note head in the positions of score text
// and clips, indexed by the accidental and the head; the writers and the reader share them.

namespace kvt {

inline constexpr char kAccidentalLetters[] = "#bnxv";
inline constexpr char kHeadLetters[] = "oxXzyYabcdefghijklmnpqrstuvwABCDEFGHIJKLMNOPQRSTUVW";

}  // namespace kvt
