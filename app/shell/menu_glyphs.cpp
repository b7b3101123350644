#include "app/shell/menu_glyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <filesystem>

#include "app/shell/app_folders.h"
#include "draw/music_font_profile.h"
#include "notation/items/music_note.h"
#include "utils/path_utils.h"

namespace kvt {

namespace {

// Commands whose glyph is drawn with the music font (SMuFL code points): the accidentals and
// the durations as single notes, and the music commands of the toolbars, some as two or three
// characters side by side.
struct TCodePointGlyph {
  int command;
  char32_t codePoints[3];
};
// clang-format off
constexpr TCodePointGlyph kMusicGlyphs[] = {
    // accidentals and durations
    {96, {0xE261}}, {97, {0xE262}}, {98, {0xE260}}, {99, {0xE263}}, {100, {0xE264}},
    {101, {0xE1D2}}, {102, {0xE1D3}}, {103, {0xE1D5}}, {104, {0xE1D7}}, {105, {0xE1D9}},
    {106, {0xE1DB}}, {107, {0xE1DD}},
    // clef, key signature, dynamic, tempo, note, rest, multi-measure rest
    {145, {0xE050}}, {146, {0xE262, 0xE262}}, {149, {0xE522}}, {148, {0xECA5}},
    {128, {0xE1D5}}, {129, {0xE4E5}}, {161, {0xE4EE}},
    // dot, double dot, grace note, crescendo, diminuendo
    {119, {0xE0A4, 0xE1E7}}, {120, {0xE0A4, 0xE1E7, 0xE1E7}}, {225, {0xE560}},
    {230, {0xE53E}}, {231, {0xE53F}},
    // the accidental, duration and note-head selectors
    {84, {0xE260, 0xE262}}, {85, {0xE1D3, 0xE1D5}}, {86, {0xE0A4, 0xE0A9}},
};
// clang-format on

constexpr int kFirstHeadCommand = 241;
constexpr int kLastHeadCommand = 254;

std::string FileOf(const std::string& folder, int command, const char* extension) {
  if (folder.empty()) return std::string();
  char name[16];
  std::snprintf(name, sizeof name, "%03x.%s", static_cast<unsigned>(command), extension);
  std::string path = folder;
  AppendPathComponent(path, name);
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

// A picture file fitted into the glyph square, keeping its proportions.
QPixmap LoadPicture(const std::string& png, const std::string& svg) {
  QImage image(kMenuGlyphSize, kMenuGlyphSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (!png.empty()) {
    const QImage picture(QString::fromStdString(png));
    if (picture.isNull()) return QPixmap();
    return QPixmap::fromImage(picture.scaled(kMenuGlyphSize, kMenuGlyphSize, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation));
  }
  if (svg.empty()) return QPixmap();
  QSvgRenderer renderer(QString::fromStdString(svg));
  if (!renderer.isValid()) return QPixmap();
  QPainter painter(&image);
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  renderer.render(&painter, QRectF(0, 0, kMenuGlyphSize, kMenuGlyphSize));
  painter.end();
  return QPixmap::fromImage(image);
}

// Music-font characters, centred by their drawn box.
QPixmap DrawMusicGlyph(const char32_t* codePoints, qsizetype count, const QColor& ink) {
  QFont font(QString::fromLatin1(kMusicFontFamily));
  font.setStyleStrategy(QFont::NoFontMerging);
  // An em of four spaces: a note spans about three and a half of them.
  font.setPixelSize(kMenuGlyphSize);
  const QString text = QString::fromUcs4(codePoints, count);
  const QRectF box = QFontMetricsF(font).tightBoundingRect(text);
  if (box.isEmpty()) return QPixmap();
  const double scale = std::min(1.0, (kMenuGlyphSize - 2) / std::max(box.width(), box.height()));
  QImage image(kMenuGlyphSize, kMenuGlyphSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(ink);
  painter.setFont(font);
  painter.translate(kMenuGlyphSize / 2.0, kMenuGlyphSize / 2.0);
  painter.scale(scale, scale);
  painter.drawText(QPointF(-box.center().x(), -box.center().y()), text);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace

std::string BuiltInGlyphFolder() {
  std::string folder = GetProgramDataFolder();
  AppendPathComponent(folder, "glyphs");
  return folder;
}

char32_t MusicGlyphOfCommand(int command) {
  for (const TCodePointGlyph& glyph : kMusicGlyphs) {
    if (glyph.command == command) return glyph.codePoints[0];
  }
  if (command < kFirstHeadCommand || command > kLastHeadCommand) return 0;
  // The head a quarter note of that shape draws.
  TMusicNote note(0, kDurQuarter, 0, kAccNone);
  note.SetNoteHead(command - kFirstHeadCommand);
  const TMusicGlyph* glyph = MusicGlyphAt(note.GetNoteHeadSymbol());
  return glyph != nullptr ? glyph->codePoint : 0;
}

TMenuGlyphs::TMenuGlyphs(std::string userFolder, std::string builtInFolder)
    : userFolder(std::move(userFolder)), builtInFolder(std::move(builtInFolder)) {}

QPixmap TMenuGlyphs::Glyph(int command, const QColor& ink) const {
  const QPixmap user = UserGlyph(command);
  return user.isNull() ? BuiltInGlyph(command, ink) : user;
}

QPixmap TMenuGlyphs::UserGlyph(int command) const {
  return LoadPicture(FileOf(userFolder, command, "png"), FileOf(userFolder, command, "svg"));
}

QPixmap TMenuGlyphs::BuiltInGlyph(int command, const QColor& ink) const {
  for (const TCodePointGlyph& glyph : kMusicGlyphs) {
    if (glyph.command != command) continue;
    const qsizetype count = glyph.codePoints[2] != 0 ? 3 : glyph.codePoints[1] != 0 ? 2 : 1;
    return DrawMusicGlyph(glyph.codePoints, count, ink);
  }
  if (const char32_t codePoint = MusicGlyphOfCommand(command))
    return DrawMusicGlyph(&codePoint, 1, ink);
  return LoadPicture(std::string(), FileOf(builtInFolder, command, "svg"));
}

}  // namespace kvt
