// One staff's part of the realistic score: bar by bar, figures of one beat or two (a quarter,
// beamed eighths or sixteenths, a dotted pair, triplets, a rest, a chord with a second, a
// half, a quarter-note triplet), each bar filled to its meter exactly so that the staves line
// up, with the marks of the plan and the marks a player of the part would find.

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "notation/items/bar_line_data.h"
#include "notation/items/chord_data.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/dynamic_variance.h"
#include "notation/items/flow_direction.h"
#include "notation/items/generic_control.h"
#include "notation/items/lyric_text.h"
#include "notation/items/music_note.h"
#include "notation/items/notation_marker.h"
#include "notation/items/patch_data.h"
#include "notation/items/performance_style.h"
#include "notation/items/rest_chord.h"
#include "notation/items/rest_note.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "notation/items/time_signature_data.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_lyrics.h"
#include "tests/notation/realistic_score_plan.h"
#include "tests/notation/staff_builder.h"

namespace kvt::realistic {

namespace {

// Figures by the beats they fill: one beat, two beats, or the whole bar.
enum TFigure : int {
  // The enumerator order fixes the columns of each TRoleStyle weights row. Every figure from
  // kFigHalf onward, other than the whole bar, fills two beats.
  kFigQuarter,
  kFigEighths,
  kFigSixteenths,
  kFigDottedPair,
  kFigTriplet,
  kFigRest,
  kFigChord,
  kFigHalf,
  kFigQuarterTriplet,
  kFigDottedQuarterEighth,
  kFigWholeBar,
  kFigCount,
};

// How a part role writes: its clefs, its pitch range, how often each figure is drawn, and percent
// chances for graces, slurs and ties.
struct TRoleStyle {
  int clef;
  int otherClef;  // the clef a change goes to (the part's own when it never changes)
  int low;        // the range of staff positions the melody walks in, from low (the top;
  int high;       // positions grow downwards) to high
  // Relative weights passed to dice.Weighted, one per TFigure. A weight of 0 means that figure is
  // never drawn for the role.
  int weights[kFigCount];
  // Percent chance of graces before a non-rest figure.
  int gracePercent;
  // Percent chance of a slur inside a figure. Half of it is the chance of a slur out of a bar's
  // last note.
  int slurPercent;
  // Percent chance of a tie out of a bar's last note, tried before the slur.
  int tiePercent;
  int stem;  // kStemAuto, or the layered voice's direction
};

// Indexed by TPartRole.
//                   Q   8s  16s .8  3   R   Ch  H   Q3  .4  W
const TRoleStyle kRoleStyles[] = {
    {kClefTreble, kClefTreble, -8, 3, {20, 30, 12, 8, 10, 5, 0, 8, 4, 5, 2}, 10, 40, 10, kStemAuto},
    {kClefTreble, kClefTreble, -6, 4, {25, 14, 2, 6, 5, 10, 0, 22, 3, 6, 10}, 3, 25, 35, kStemAuto},
    {kClefTreble, kClefTreble, -6, 4, {30, 25, 0, 8, 5, 5, 0, 15, 3, 8, 3}, 4, 45, 15, kStemAuto},
    {kClefTreble, kClefBass, -7, 3, {14, 18, 8, 4, 5, 3, 34, 12, 2, 4, 2}, 6, 20, 10, kStemAuto},
    {kClefBass, kClefTreble, -5, 6, {22, 24, 4, 4, 3, 3, 22, 14, 2, 4, 6}, 0, 15, 15, kStemAuto},
    {kClefTreble, kClefTreble, -8, 1, {20, 30, 10, 8, 10, 4, 4, 8, 4, 5, 2}, 8, 45, 10, kStemUp},
    {kClefTreble, kClefTreble, -3, 5, {25, 30, 6, 6, 8, 6, 4, 10, 3, 5, 2}, 4, 40, 10, kStemDown},
    {kClefAlto, kClefTreble, -5, 5, {25, 28, 6, 6, 8, 6, 6, 10, 3, 6, 2}, 4, 40, 12, kStemAuto},
    {kClefBass, kClefTenor, -5, 6, {25, 25, 6, 6, 8, 6, 4, 12, 3, 6, 4}, 3, 35, 15, kStemAuto},
    {kClefBass, kClefBass, -3, 7, {30, 12, 2, 4, 3, 8, 0, 22, 2, 6, 14}, 0, 15, 40, kStemAuto},
};

// Drawn at random, one per lyric syllable.
const char16_t* const kSyllables[] = {u"la", u"mi", u"so", u"ra", u"ne",  u"to",  u"ve", u"di",
                                      u"lu", u"ma", u"ri", u"ka", u"sen", u"tor", u"ba", u"fal"};
const char16_t* const kTexts[] = {u"espress.", u"dolce", u"pizz.", u"arco", u"solo", u"con sord."};
const char* const kBoxTexts[] = {"Solo", "Tutti", "A2", "Coda"};
const char* const kMarkerShapes[] = {"box", "oval", "diamond"};

// Writes one staff from the shared bar plan through a TStaffBuilder. It carries the running pitch,
// clef, tie, slur, pedal and hairpin state from figure to figure and bar to bar.
class TPartWriter {
public:
  // pos starts at the middle of the role's range, truncated toward zero: -8 and 3 give -5 / 2 =
  // -2.
  TPartWriter(TMusicStaff& staff, TPartRole role, const std::vector<TBarPlan>& plan, bool top,
              TDice& dice)
      : staff(staff),
        role(role),
        style(kRoleStyles[role]),
        plan(plan),
        top(top),
        dice(dice),
        build(staff),
        pos((style.low + style.high) / 2),
        clef(style.clef) {}

  // PlanRests must run first, because both this loop and WriteBarMusic read restRun. The first
  // bar's clef, key and meter are written here, which is why StartBar skips meter and key changes
  // at bar 0.
  void Write() {
    PlanRests();
    const TBarPlan& first = plan.front();
    build.Clef(clef);
    build.Key(first.keyCount);
    AddTimeSig(first);
    const int bars = static_cast<int>(plan.size());
    for (int b = 0; b < bars;) {
      bar = b;
      StartBar(plan[b]);
      const int rest = restRun[b];
      // A run of two or more bars becomes one multi-bar rest in the first bar's meter, and b skips
      // past the whole run. EndBar then receives the run's last bar, so its end style and break
      // apply after the rest.
      if (rest > 1) {
        build.MultiRest(rest, plan[b].beats, plan[b].exponent);
        b += rest;
      } else {
        WriteBarMusic(plan[b]);
        ++b;
      }
      EndBar(b - 1);
    }
    // Lyrics are written after all the music, because the syllable count is only complete once
    // every note has gone through Sound.
    if (role == kRoleVoice) WriteLyrics();
  }

private:
  template <typename Item>
  Item& Add(std::unique_ptr<Item> item) {
    return build.Add(std::move(item));
  }
  // Only 4/4 and 2/2 may take a symbol style, with 30 and 50 percent chances. Every other meter
  // stays standard.
  void AddTimeSig(const TBarPlan& p) {
    auto sig = std::make_unique<TTimeSignatureData>(p.beats, p.exponent);
    if (p.beats == 4 && p.exponent == 2 && dice.Percent(30)) sig->SetStyle(kTimeSigCommon);
    if (p.beats == 2 && p.exponent == 1 && dice.Percent(50)) sig->SetStyle(kTimeSigAllaBreve);
    Add(std::move(sig));
  }

  // Multi-bar rests over runs of plain bars, in the parts that rest.
  void PlanRests() {
    const int bars = static_cast<int>(plan.size());
    // One extra slot holds 0, so WriteBarMusic can read restRun[bar + 1] in the final bar.
    restRun.assign(static_cast<size_t>(bars) + 1, 0);
    // The piano parts and the lower violin never rest for whole bars.
    if (role == kRolePianoRight || role == kRolePianoLeft || role == kRoleViolinLower) return;
    // The first bar is never the start of a run, and b + 2 < bars keeps the last two bars from
    // starting one.
    for (int b = 1; b + 2 < bars; ++b) {
      if (!dice.Percent(5)) continue;
      int n = 1;
      // A run grows while each covered bar ends plain and the next starts plain, up to 8 bars. b +
      // n < bars - 1 keeps the final bar out: with 10 bars and b = 3, n stops at 6 (covering bars
      // 3 to 8) and bar 9 stays music.
      while (n < 8 && b + n < bars - 1 && plan[b + n - 1].EndsPlain() && plan[b + n].StartsPlain())
        ++n;
      // Only runs of at least two bars are kept; a single bar is written as music.
      if (n < 2) continue;
      restRun[b] = n;
      // b jumps to the bar after the run and the loop then adds one, so at least one bar of music
      // separates two runs.
      b += n;
    }
  }

  void StartBar(const TBarPlan& p) {
    // Page breaks, flow marks and tempos are written only on the top staff.
    if (top) {
      if (p.newPage) {
        auto sizer = std::make_unique<TStaffSizer>();
        sizer->SetStyle(kSizerNewSystem);
        sizer->SetNewPage(true);
        Add(std::move(sizer));
      }
      // A jump lands on its mark: the meter and key written at the bar come after it, so that
      // play reaching the bar by the jump takes them too.
      if (p.flow & kSegnoAtStart) build.Flow(kFlowSegno);
      if (p.flow & kCodaAtStart) build.Flow(kFlowCoda);
    }
    if (bar > 0) {
      if (p.timeChange) AddTimeSig(p);
      if (p.keyChange) build.Key(p.keyCount);
      if (p.ending > 0) build.Ending({p.ending});
    }
    if (top) {
      // In a meter with exponent 3 the tempo counts dotted quarters; otherwise it counts quarters.
      if (p.tempo > 0) {
        auto tempo = std::make_unique<TTempoData>(
            p.tempo, p.exponent == 3 ? kTempoQuarterDotted : kTempoQuarter);
        tempo->SetText(p.tempoText);
        Add(std::move(tempo));
      }
    }
    // A dynamic comes where the plan asks for one in every part, and otherwise by an 8 percent
    // chance.
    if (p.everyDynamic || dice.Percent(8)) AddDynamic();
    if (dice.Percent(2)) AddText();
    if (dice.Percent(2)) AddUserObject();
    if (dice.Percent(1)) AddInstrumentChange();
    // The left piano hand may press the pedal at the start of a bar; EndBar releases it at that
    // bar's end.
    if (role == kRolePianoLeft && dice.Percent(30)) {
      Add(std::make_unique<TSustainPedal>(true));
      pedalDown = true;
    }
    // The bar's hairpin, if any: 12 percent of bars get one, half of them crescendo. Sound adds it
    // to every non-grace note of the bar.
    hairpin = dice.Percent(12) ? (dice.Percent(50) ? kMaskCrescendo : kMaskDiminuendo) : 0;
  }

  void EndBar(int last) {
    // For a multi-bar rest, last is the run's final bar, so its flow marks, break and end style
    // are the ones written.
    const TBarPlan& p = plan[last];
    if (pedalDown) {
      Add(std::make_unique<TSustainPedal>(false));
      pedalDown = false;
    }
    if (top && p.ritardando) Add(std::make_unique<TTempoVariance>(kTempoVarRitardando));
    if (top && (p.flow & kToCodaAtEnd)) build.Flow(kFlowToCoda);
    if (top && (p.flow & kDalSegnoAtEnd)) build.Flow(kFlowDSalCoda);
    if (top && (p.flow & kFineAtEnd)) build.Flow(kFlowFine);
    // A clef change at a system break stands at the end of the system.
    if (p.sysBreak && style.otherClef != style.clef && dice.Percent(30)) ChangeClef();
    if (last + 1 >= static_cast<int>(plan.size())) return;  // the staff's closing bar line
    // The plan's end style and system break go onto this bar line.
    build.Bar(p.endStyle).SetSysBreak(p.sysBreak);
  }

  // Alternates between the part's two clefs. For a part whose two clefs are equal this would write
  // the same clef again, so its callers check that they differ.
  void ChangeClef() {
    clef = clef == style.clef ? style.otherClef : style.clef;
    build.Clef(clef);
  }

  void AddDynamic() {
    // One of these offsets is drawn with equal chance. 8 appears three times, so it is the
    // likeliest.
    static constexpr double kPlaces[] = {8, 8, 8, 7, 8.5, 9, 10, 11, -8, -9, -10, -11.5};
    auto dynamic = std::make_unique<TDynamicLevelData>(dice.Below(kDynamicLevelCount));
    dynamic->SetPos(kPlaces[dice.Below(static_cast<int>(std::size(kPlaces)))]);
    Add(std::move(dynamic));
  }
  void AddText() {
    auto text = std::make_unique<TTextExpression>();
    text->SetText(kTexts[dice.Below(static_cast<int>(std::size(kTexts)))]);
    text->SetFontIndex(kTextFontStaffItalic);
    text->SetPos(dice.Percent(70) ? -9 : 9);
    Add(std::move(text));
  }
  // Shown, as a player's part shows a change of sound; a controller change beside it.
  void AddInstrumentChange() {
    auto patch = std::make_unique<TPatchData>();
    patch->GetInstrument().SetName(dice.Percent(50) ? u"Pizzicato Strings" : u"Muted Trumpet");
    patch->SetPatch(dice.Between(1, 128));
    patch->SetVisibility(kVisAlways);
    Add(std::move(patch));
    auto control = std::make_unique<TGenericControl>();
    control->SetVisibility(kVisAlways);
    Add(std::move(control));
  }
  void AddUserObject() {
    static const char* const kTypes[] = {"TextBox", "Trill", "Capo", "Marker"};
    auto object = std::make_unique<TKVTUserObject>(kTypes[dice.Below(4)]);
    const std::string& type = object->GetTypeName();
    if (type == "TextBox") {
      object->SetParam("Text", kBoxTexts[dice.Below(static_cast<int>(std::size(kBoxTexts)))]);
      object->SetParamInt("Margin", dice.Between(0, 2));
    } else if (type == "Trill") {
      object->SetParamInt("Count", dice.Between(2, 12));
    } else if (type == "Capo") {
      object->SetParamInt("Shift", dice.Between(0, 11));
    } else {
      object->SetParam("Shape", kMarkerShapes[dice.Below(3)]);
      object->SetParam("Filled", dice.Percent(50) ? "Y" : "N");
      object->SetParamInt("Size", dice.Between(1, 6));
    }
    // Usually one of -8, -9 or -10, otherwise one of 8, 9 or 10.
    object->SetPos(dice.Percent(75) ? -8 - dice.Below(3) : 8 + dice.Below(3));
    Add(std::move(object));
  }

  // The beats of the bar in units of one beat: quarters in simple time (a half of 2/2 is two),
  // dotted quarters in compound time.
  void WriteBarMusic(const TBarPlan& p) {
    // Compound time means an exponent of 3 (eighth-note beats) with beats divisible by three.
    compound = p.exponent == 3 && p.beats % 3 == 0;
    // Simple time counts quarters: 3/4 gives 3 * 4 / 4 = 3 and 2/2 gives 2 * 4 / 2 = 4. Compound
    // time counts dotted quarters: 6/8 gives 2.
    units = compound ? p.beats / 3 : p.beats * 4 / (1 << p.exponent);
    // A single whole-bar note is drawn only where a figure case writes one of exactly the bar's
    // length. That covers 2 to 4 quarters in simple time and any count except 3 in compound time.
    const bool wholeFits = compound ? units != 3 : units >= 2 && units <= 4;
    const bool lastBar = bar + 1 >= static_cast<int>(plan.size());
    std::vector<int> figures;
    for (int left = units; left > 0;) {
      int figure = dice.Weighted({std::begin(style.weights), std::end(style.weights)});
      // A whole-bar figure is allowed only as the bar's first figure and only where it fits.
      // Otherwise it becomes a quarter.
      if (figure == kFigWholeBar && (left != units || !wholeFits)) figure = kFigQuarter;
      // Chords stay frequent in the piano parts. Elsewhere only 30 percent of drawn chords
      // survive.
      if (figure == kFigChord && role != kRolePianoRight && role != kRolePianoLeft &&
          !dice.Percent(30))
        figure = kFigQuarter;
      // A tie or slur from the bar before lands on a note.
      if (figures.empty() && (tiePending || slurPending) &&
          (figure == kFigRest || figure == kFigChord))
        figure = kFigQuarter;
      // The whole bar fills all the units; every figure from kFigHalf onward fills two beats and
      // the rest fill one. A two-beat figure drawn with one beat left falls back to a quarter, so
      // the sizes always sum to units exactly.
      int size = figure == kFigWholeBar ? units : figure >= kFigHalf ? 2 : 1;
      if (size > left) {
        figure = kFigQuarter;
        size = 1;
      }
      figures.push_back(figure);
      left -= size;
    }
    // If the next bar begins a multi-bar rest, nothing may tie or slur into it, so this bar's last
    // figure is not treated as running on.
    const bool restNext = restRun[bar + 1] > 1;
    for (size_t i = 0; i < figures.size(); ++i) {
      if (i > 0 && dice.Percent(3) && style.otherClef != style.clef) ChangeClef();
      if (dice.Percent(2))
        Add(std::make_unique<TDynamicVariance>(dice.Below(kDynamicVarianceStyleCount)));
      if (dice.Percent(1))
        Add(std::make_unique<TPerformanceStyle>(dice.Below(kPerformanceStyleCount)));
      if (dice.Percent(1)) Add(std::make_unique<TStaffSpacer>(dice.Between(50, 300)));
      const bool last = i + 1 == figures.size();
      // Set before each figure, so OutFlags offers a tie or slur only on the bar's last figure
      // when music follows.
      lastFigure = last && !lastBar && !restNext;
      WriteFigure(figures[i], lastBar && last);
    }
  }

  // Ties and slurs run on from the last note of a bar into the next one.
  uint16_t OutFlags() {
    if (!lastFigure) return 0;
    // Ties are tried before slurs, and a slur out of the bar uses half the role's slur percent.
    if (dice.Percent(style.tiePercent)) return kMaskTieOut;
    if (dice.Percent(style.slurPercent / 2)) return kMaskSlur;
    return 0;
  }

  int NextPos(int step) {
    // A tied note keeps the pitch it is tied from.
    if (tiePending) return pos;
    // A random step of at most step positions either way, clamped to the role's range. From 2 with
    // high 3, a step of +2 stops at 3.
    pos = std::clamp(pos + dice.Between(-step, step), style.low, style.high);
    return pos;
  }

  // A note of the part: the accidental, articulation and hairpin chances, the layered stem.
  template <typename NoteKind>
  NoteKind& Sound(std::unique_ptr<NoteKind> note, uint16_t extra) {
    // Captured before the pending flags are replaced below, so it reflects whether this note
    // continues a tie or slur from an earlier note.
    const bool continues = tiePending || slurPending;
    const bool grace = (extra & kMaskGrace) != 0;
    // Grace notes do not take the bar's hairpin.
    uint16_t flags = note->GetFlags() | extra | (grace ? 0 : hairpin);
    if (!tiePending && !grace && dice.Percent(8)) {
      static constexpr uint16_t kMarks[] = {kMaskStaccato, kMaskAccent, kMaskTenuto, kMaskMarcato};
      flags |= kMarks[dice.Below(4)];
    }
    note->SetFlags(flags);
    // Only single notes get an accidental; chords go through the same method without one.
    if constexpr (std::is_same_v<NoteKind, TMusicNote>) {
      if (!tiePending && dice.Percent(12)) note->SetAccidental(dice.Below(3));  // #, b, natural
    }
    if (style.stem != kStemAuto) note->SetStemDir(style.stem);
    note->Update();
    // Grace notes neither take a lyric syllable nor change the pending tie and slur. A slur or tie
    // therefore runs from the last real note across any graces.
    if (!grace) {
      // A note that continues a tie or slur gets no syllable, so WriteLyrics draws a melisma
      // there.
      if (!continues) ++syllables;
      tiePending = (flags & kMaskTieOut) != 0;
      slurPending = (flags & kMaskSlur) != 0;
    }
    return Add(std::move(note));
  }
  TMusicNote& Note(int duration, uint16_t flags = 0, int step = 2) {
    return Sound(std::make_unique<TMusicNote>(NextPos(step), duration, 0, kAccNone), flags);
  }
  // A chord of two or three notes with a second among them.
  // The members carry the dots: the chord takes its duration from them.
  TChordData& Chord(int duration, uint16_t flags = 0) {
    const int root = NextPos(2);
    // The dot count is taken from the flags into every member, since the chord's duration comes
    // from its members.
    const int dots = flags & kDotsMask;
    // The root and a note one position from it form the second.
    auto chord = std::make_unique<TChordData>(
        std::make_unique<TMusicNote>(root, duration, dots, kAccNone),
        std::make_unique<TMusicNote>(root - 1, duration, dots, kAccNone));
    if (dice.Percent(60)) {
      // The optional third note is another 2 to 4 positions past the second.
      auto third =
          std::make_unique<TMusicNote>(root - 1 - dice.Between(2, 4), duration, dots, kAccNone);
      chord->AddNote(third);
    }
    chord->Update();
    return Sound(std::move(chord), flags);
  }
  void Beam(std::initializer_list<TSongNote*> notes) {
    size_t i = 0;
    for (TSongNote* n : notes) {
      // The first note opens the group, the last closes it and any between are middle. A pair is
      // first and end.
      n->SetBeamState(i == 0 ? kGroupFirst : i + 1 == notes.size() ? kGroupEnd : kGroupMiddle);
      ++i;
    }
  }
  void Triplet(std::initializer_list<TSongNote*> notes) {
    size_t i = 0;
    for (TSongNote* n : notes) {
      n->SetTripletState(i == 0 ? kGroupFirst : i + 1 == notes.size() ? kGroupEnd : kGroupMiddle);
      ++i;
    }
  }
  // Triplets stand above or below: their stems point the other way.
  void TupletSide(std::initializer_list<TSongNote*> notes) {
    // Layered voices keep their fixed stems, and 40 percent of tuplets keep automatic stems.
    if (style.stem != kStemAuto || dice.Percent(40)) return;
    const int dir = dice.Percent(50) ? kStemUp : kStemDown;
    for (TSongNote* n : notes) n->SetStemDir(dir);
    if (dice.Percent(25)) {
      auto marker = std::make_unique<TNotationMarker>();
      marker->SetTarget(kMarkerTriplet);
      marker->SetPos(dir == kStemUp ? 9 : -9);
      // The marker is inserted at an index counted back from the staff's last item by the number
      // of tuplet notes, placing it relative to the notes just added.
      staff.InsertItem(std::move(marker), staff.GetLastIndex() - static_cast<int>(notes.size()));
    }
  }
  void Graces() {
    // No graces go before a tied note, since its pitch must stay that of the tie.
    if (tiePending || !dice.Percent(style.gracePercent)) return;
    if (dice.Percent(50)) {
      Note(kDurEighth, kMaskGrace, 3);
      return;
    }
    // The two beamed sixteenths use steps of 3 and 1.
    TMusicNote& a = Note(kDur16th, kMaskGrace, 3);
    TMusicNote& b = Note(kDur16th, kMaskGrace, 1);
    Beam({&a, &b});
  }
  uint16_t SlurWithin() { return dice.Percent(style.slurPercent) ? kMaskSlur : 0; }

  void WriteFigure(int figure, bool finalFigure) {
    // Rests take no graces.
    if (figure != kFigRest) Graces();
    if (compound) {
      WriteCompoundFigure(figure);
    } else {
      WriteSimpleFigure(figure);
    }
    // The fermata marks the piece's very last figure, on the top staff only.
    if (finalFigure && top) Add(std::make_unique<TTempoVariance>(kTempoVarFermata));
  }

  // Every case fills exactly one beat except the two-beat cases from kFigHalf on and the default
  // whole bar, matching the sizes WriteBarMusic counted.
  void WriteSimpleFigure(int figure) {
    switch (figure) {
      case kFigQuarter: Note(kDurQuarter, OutFlags()); break;
      case kFigEighths: {
        const uint16_t slur = SlurWithin();
        // In the right piano hand the first eighth may be a chord; either way it is bound as a
        // TMusicNote for the beam.
        TMusicNote& a = role == kRolePianoRight ? Chord(kDurEighth, slur) : Note(kDurEighth, slur);
        TMusicNote& b = Note(kDurEighth, OutFlags());
        Beam({&a, &b});
        break;
      }
      case kFigSixteenths: {
        const uint16_t slur = SlurWithin();
        TMusicNote& a = Note(kDur16th, slur, 1);
        TMusicNote& b = Note(kDur16th, slur, 1);
        TMusicNote& c = Note(kDur16th, slur, 1);
        TMusicNote& d = Note(kDur16th, OutFlags(), 1);
        Beam({&a, &b, &c, &d});
        break;
      }
      case kFigDottedPair: {
        TMusicNote& a = Note(kDurEighth, kMaskDotted);
        TMusicNote& b = Note(kDur16th, OutFlags());
        Beam({&a, &b});
        break;
      }
      case kFigTriplet: {
        const uint16_t slur = SlurWithin();
        TMusicNote& a = Note(kDurEighth, slur);
        TMusicNote& b = Note(kDurEighth, slur);
        TMusicNote& c = Note(kDurEighth, OutFlags());
        Beam({&a, &b, &c});
        Triplet({&a, &b, &c});
        TupletSide({&a, &b, &c});
        break;
      }
      case kFigRest:
        // Each branch fills one quarter: a rest of one voice carrying a note of the other, a
        // quarter rest, or an eighth rest followed by an eighth note.
        if (role == kRolePianoRight && dice.Percent(40)) {
          // A rest of one voice under a note of the other.
          auto rest = std::make_unique<TRestChord>(kDurQuarter, 0);
          auto part = std::make_unique<TMusicNote>(NextPos(2), kDurQuarter, 0, kAccNone);
          rest->AttachNote(part);
          Add(std::move(rest));
        } else if (dice.Percent(50)) {
          build.Rest(kDurQuarter);
        } else {
          build.Rest(kDurEighth);
          Note(kDurEighth, OutFlags());
        }
        break;
      case kFigChord: Chord(kDurQuarter, OutFlags()); break;
      case kFigHalf:
        if (role == kRolePianoRight || role == kRolePianoLeft)
          Chord(kDurHalf, OutFlags());
        else
          Note(kDurHalf, OutFlags());
        break;
      case kFigQuarterTriplet: {
        TMusicNote& a = Note(kDurQuarter);
        TMusicNote& b = Note(kDurQuarter);
        TMusicNote& c = Note(kDurQuarter, OutFlags());
        Triplet({&a, &b, &c});
        TupletSide({&a, &b, &c});
        break;
      }
      case kFigDottedQuarterEighth:
        Note(kDurQuarter, kMaskDotted | SlurWithin());
        Note(kDurEighth, OutFlags());
        break;
      // Reached only for the whole bar. 4 units give a whole note, 3 a dotted half and 2 a half.
      default:  // the whole bar: 4 beats, 3 or 2
        if (units == 4) {
          Note(kDurWhole, OutFlags());
        } else if (units == 3) {
          Note(kDurHalf, kMaskDotted | OutFlags());
        } else {
          Note(kDurHalf, OutFlags());
        }
        break;
    }
  }

  // Each beat here is a dotted quarter: three eighths, a dotted-eighth group, a quarter plus
  // eighth, a dotted quarter rest, chord or note. Two-beat figures become a dotted half.
  void WriteCompoundFigure(int figure) {
    switch (figure) {
      case kFigEighths:
      case kFigTriplet: {
        const uint16_t slur = SlurWithin();
        TMusicNote& a = Note(kDurEighth, slur);
        TMusicNote& b = Note(kDurEighth, slur);
        TMusicNote& c = Note(kDurEighth, OutFlags());
        Beam({&a, &b, &c});
        break;
      }
      case kFigSixteenths: {
        const uint16_t slur = SlurWithin();
        TMusicNote& a = Note(kDurEighth, kMaskDotted | slur);
        TMusicNote& b = Note(kDur16th, slur, 1);
        TMusicNote& c = Note(kDurEighth, OutFlags());
        Beam({&a, &b, &c});
        break;
      }
      case kFigQuarter:
        Note(kDurQuarter, SlurWithin());
        Note(kDurEighth, OutFlags());
        break;
      case kFigRest: build.Rest(kDurQuarter).SetFlags(kMaskDotted); break;
      case kFigChord: Chord(kDurQuarter, kMaskDotted | OutFlags()); break;
      case kFigDottedPair: Note(kDurQuarter, kMaskDotted | OutFlags()); break;
      // A whole bar of 4 beats (12/8) is a dotted whole, 2 beats (6/8) a dotted half, and
      // otherwise, one beat as in 3/8, a dotted quarter.
      case kFigWholeBar:
        if (units == 4) {
          Note(kDurWhole, kMaskDotted | OutFlags());
        } else if (units == 2) {
          Note(kDurHalf, kMaskDotted | OutFlags());
        } else {
          Note(kDurQuarter, kMaskDotted | OutFlags());
        }
        break;
      // Half, quarter triplet and dotted quarter plus eighth are two-beat figures here; each
      // becomes a dotted half.
      default:  // two beats
        Note(kDurHalf, kMaskDotted | OutFlags());
        break;
    }
  }

  // One syllable for each note that starts a sound outside a slur; words of one to three
  // syllables, joined by hyphens, so that melismas draw extenders.
  void WriteLyrics() {
    auto line = std::make_unique<TLyricText>();
    int inWord = 0, wordLength = 0;
    for (int i = 0; i < syllables; ++i) {
      // A new word length is drawn at each word's start. With a length of 3 the separators run
      // word, hyphen, hyphen.
      if (inWord == 0) wordLength = dice.Between(1, 3);
      // The very first syllable is marked first rather than word.
      const int separator = i == 0 ? kLyricFirst : inWord == 0 ? kLyricWord : kLyricHyphen;
      line->AddSyllable(separator, kSyllables[dice.Below(static_cast<int>(std::size(kSyllables)))],
                        false);
      // inWord counts syllables within the current word and wraps to 0 when the word is full.
      inWord = (inWord + 1) % wordLength;
    }
    staff.MakeLyrics().Add(std::move(line));
  }

  TMusicStaff& staff;
  TPartRole role;
  const TRoleStyle& style;
  const std::vector<TBarPlan>& plan;
  bool top;
  TDice& dice;
  test::TStaffBuilder build;
  int pos;
  int clef;
  int bar = 0;
  bool compound = false;
  // 4 until WriteBarMusic sets it for each bar of music; the figure cases read it for whole-bar
  // notes.
  int units = 4;            // beats of the bar being written
  bool lastFigure = false;  // the figure ends the bar and music follows in the next
  // Set by the last non-grace note; NextPos, Graces and the mark and accidental chances all read
  // it.
  bool tiePending = false;
  bool slurPending = false;
  bool pedalDown = false;
  // The hairpin mask for the current bar, or 0 for none.
  uint16_t hairpin = 0;
  // Counts the notes that start a new sound, one lyric syllable each.
  int syllables = 0;
  std::vector<int> restRun;  // at a run's first bar: its length
};

}  // namespace

void WritePart(TMusicStaff& staff, TPartRole role, const std::vector<TBarPlan>& plan, bool top,
               TDice& dice) {
  // A temporary writer holds all the state for this one staff, and Write runs it to the end.
  TPartWriter(staff, role, plan, top, dice).Write();
}

}  // namespace kvt::realistic
