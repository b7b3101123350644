#pragma once
// The glyphs that icon menus show beside commands. A user's picture "%03x.png" or "%03x.svg"
// (the command id in three hexadecimal digits) in the Config folder replaces the built-in
// glyph of that command. The built-in glyphs are the project's own: the accidentals (96-100),
// durations (101-107), note heads (241-254) and the other music commands of the toolbars
// (clef, key signature, dynamic, tempo, note, rest, dots, grace note, hairpins and the three
// note selectors) drawn at run time with the music font, the others the SVG files "%03x.svg"
// of the data folder's "glyphs" folder.
//
// Needs a QGuiApplication; UI thread only.

#include <QColor>
#include <QPixmap>
#include <string>

namespace kvt {

inline constexpr int kMenuGlyphSize = 24;

// The folder of the built-in SVG glyphs.
std::string BuiltInGlyphFolder();

class TMenuGlyphs {
public:
  // Either folder may be empty (none of its files).
  TMenuGlyphs(std::string userFolder, std::string builtInFolder);

  // The command's glyph, kMenuGlyphSize pixels square, the music glyphs in `ink`; a null
  // pixmap when the command has none or its picture does not load.
  QPixmap Glyph(int command, const QColor& ink) const;
  // The user's picture of the command, or a null pixmap.
  QPixmap UserGlyph(int command) const;
  // The built-in glyph of the command, or a null pixmap.
  QPixmap BuiltInGlyph(int command, const QColor& ink) const;

private:
  std::string userFolder;
  std::string builtInFolder;
};

// The music font's (first) code point of a music command's glyph; 0 for other commands (and
// the blank note head).
char32_t MusicGlyphOfCommand(int command);

}  // namespace kvt
