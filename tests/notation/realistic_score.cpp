/*
 * Builds a seeded orchestral test score. It clamps the size, draws score-wide options, and makes
 * one bar plan that every staff follows. It then gives each staff a part role by walking the
 * sections from a random start, and names, connects and writes each staff from its role before the
 * whole score is audited. One TDice serves every step, and each draw advances it. So the order of
 * options, plan, starting section, then parts in staff order is what makes a seed repeat;
 * reordering any draw changes every generated score.
 */
#include "tests/notation/realistic_score.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "notation/audit/staff_audit.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/realistic_score_plan.h"

namespace kvt {

namespace {

using realistic::TPartRole;

// The sections of an orchestral score in order; a section of two staves stays together.
struct TScoreSection {
  // A one-staff entry leaves roles[1] value-initialized to kRoleWoodwind, so roles[1] has meaning
  // only when staves is 2.
  TPartRole roles[2];
  int staves;
  const char16_t* label;
  const char16_t* abbreviation;
};
// The walk starts at a random entry and wraps past the end, so this order is the order of staves
// in the score.
const TScoreSection kSections[] = {
    {{realistic::kRoleWoodwind}, 1, u"Flute", u"Fl."},
    {{realistic::kRoleWoodwind}, 1, u"Clarinet in B", u"Cl."},
    {{realistic::kRoleBrass}, 1, u"Horn in F", u"Hn."},
    {{realistic::kRoleBrass}, 1, u"Trumpet", u"Tpt."},
    {{realistic::kRoleVoice}, 1, u"Soprano", u"S."},
    {{realistic::kRolePianoRight, realistic::kRolePianoLeft}, 2, u"Piano", u"Pno."},
    {{realistic::kRoleViolinUpper, realistic::kRoleViolinLower}, 2, u"Violins", u"Vln."},
    {{realistic::kRoleViola}, 1, u"Viola", u"Vla."},
    {{realistic::kRoleCello}, 1, u"Cello", u"Vc."},
    {{realistic::kRoleBass}, 1, u"Double Bass", u"Cb."},
};

bool IsWind(TPartRole role) {
  return role == realistic::kRoleWoodwind || role == realistic::kRoleBrass;
}

}  // namespace

std::unique_ptr<TMusicScore> MakeRealisticScore(int staves, int bars, uint32_t seed) {
  staves = std::clamp(staves, 1, 64);
  bars = std::clamp(bars, 1, 2000);
  realistic::TDice dice(seed);
  auto score = std::make_unique<TMusicScore>();
  score->SetSongInfoText(kSongTitle, u"Realistic Score");
  score->SetSongInfoText(kSongAuthor, u"The generator");
  score->SetTitlePage(dice.Percent(50));
  // Below(4) yields a setting of 0 to 3.
  score->SetBarNumbers(dice.Below(4));
  score->SetStaffLabels(dice.Below(4));
  score->SetPageNumbers(dice.Percent(70) ? 1 : 0);
  score->SetAllowLayering(true);
  const std::vector<realistic::TBarPlan> plan = realistic::MakeBarPlan(bars, dice);

  constexpr int sectionCount = static_cast<int>(std::size(kSections));
  // Each pass of the loop adds one or two roles, so it always ends with exactly `staves` roles.
  int section = dice.Below(sectionCount);
  std::vector<TPartRole> roles;
  while (static_cast<int>(roles.size()) < staves) {
    const TScoreSection& s = kSections[section];
    const int room = staves - static_cast<int>(roles.size());
    // A two-staff section is never split: with staves 3 starting at Piano, Piano takes two,
    // Violins do not fit the one left, and a woodwind fills it.
    if (s.staves <= room) {
      for (int i = 0; i < s.staves; ++i) roles.push_back(s.roles[i]);
    } else {
      roles.push_back(realistic::kRoleWoodwind);
    }
    section = (section + 1) % sectionCount;
  }
  for (int i = 0; i < staves; ++i) {
    auto staff = std::make_unique<TMusicStaff>();
    const TPartRole role = roles[static_cast<size_t>(i)];
    // On the last staff `next` is its own role; that value is never used, because connections need
    // i + 1 < staves.
    const TPartRole next = i + 1 < staves ? roles[static_cast<size_t>(i) + 1] : role;
    for (const TScoreSection& s : kSections) {
      // The staves check keeps the zero filler in a one-staff entry from matching woodwind. The
      // first match wins, so every woodwind staff, fill-ins included, is named Flute and every
      // brass staff Horn in F.
      if (s.roles[0] != role && !(s.staves == 2 && s.roles[1] == role)) continue;
      staff->SetName(s.label);
      staff->SetLabel(s.label);
      staff->SetLabelAbbr(s.abbreviation);
      break;
    }
    // Channels cycle, so staff 16 shares channel 0 with staff 0.
    staff->SetChannel(i % 16);
    if (i + 1 < staves) {
      // A right piano staff is always followed by its left one, because the section is pushed
      // whole. Adjacent winds chain their brackets until a non-wind staff.
      if (role == realistic::kRolePianoRight) {
        staff->SetBraceWithNext(true);
        staff->SetConnectBarsWithNext(true);
      } else if (role == realistic::kRoleViolinUpper) {
        staff->SetLayerWithNext(true);
      } else if (IsWind(role) && IsWind(next)) {
        staff->SetBracketWithNext(true);
        staff->SetConnectBarsWithNext(true);
      }
    }
    // WritePart draws from the same dice, so each staff's notes depend on every staff written
    // before it.
    realistic::WritePart(*staff, role, plan, i == 0, dice);
    score->AddStaff(std::move(staff));
  }
  // Two parts of one section share a label; their names stay distinct, as in a loaded score.
  score->MakeStaffNamesUnique();
  AuditScore(*score, true, TServices());
  return score;
}

}  // namespace kvt
