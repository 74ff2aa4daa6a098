/*
 * Reads the font text in one pass: metric lines set local values, and each glyph line takes the
 * rows after it and adds them to a FontSheet. The sheet is created at the first glyph, so the
 * metrics have to come before it. Any error throws, so a caller gets either a sheet covering codes
 * 32 to 126 or none.
 */
#include "PixelFont.h"

#include "contentkit/ContentError.h"
#include "contentkit/PixelRows.h"
#include "contentkit/TextSource.h"

#include <optional>

namespace tools::content {

FontSheet PixelFont::parse(const TextSource& source, std::uint32_t inkRgba) {
  const auto& lines = source.lines();
  std::string face;
  int cap = 0, descent = 0, line = 0;
  // Optional because the FontSheet constructor needs the metrics, which are not known yet.
  std::optional<FontSheet> sheet;
  std::size_t i = 0;
  while (PixelRows::skipBlank(source, i)) {
    const auto& header = lines[i];
    auto w = TextSource::words(header.text);
    // Moves on before the line is interpreted, so in the glyph branch the index already points at
    // the first row.
    ++i;
    if (w.empty()) continue;
    if (w[0] == "font" && w.size() == 2)
      face = w[1];
    else if (w[0] == "cap" && w.size() == 2)
      cap = source.integer(header, w[1]);
    else if (w[0] == "descent" && w.size() == 2)
      descent = source.integer(header, w[1]);
    else if (w[0] == "line" && w.size() == 2)
      line = source.integer(header, w[1]);
    else if (w[0] == "glyph" && w.size() == 2) {
      // cap starts at 0, so a missing "cap" line fails here, while descent may stay 0. With cap 7
      // and descent 2, line must be at least 9.
      if (cap <= 0 || descent < 0 || line < cap + descent)
        throw ContentError(source.name(), header.number,
                           "\"cap\", \"descent\" and \"line\" must come first, with line ≥ cap + descent");
      if (!sheet) sheet.emplace(face, line, cap);
      int code = source.integer(header, w[1]);
      if (code < 32 || code > 126)
        throw ContentError(source.name(), header.number, "glyph codes lie in 32–126");
      // FontSheet::add would silently replace the earlier glyph, so a repeat has to be caught
      // before it.
      if (sheet->glyphs().count(code))
        throw ContentError(source.name(), header.number, "glyph " + w[1] + " drawn twice");
      int rows = cap + descent;
      // Even a glyph without ink, such as the space, needs rows of "."; an empty line counts as no
      // row.
      if (i >= lines.size() || lines[i].text.empty())
        throw ContentError(source.name(), header.number, "glyph " + w[1] + " has no rows");
      // The first row fixes the width that the others must match, so a blank line inside the
      // glyph, with length 0, is reported as ragged.
      int width = static_cast<int>(lines[i].text.size());
      FontSheet::Glyph g;
      g.pixels = Image(width, rows);
      for (int r = 0; r < rows; ++r, ++i) {
        if (i >= lines.size() || static_cast<int>(lines[i].text.size()) != width)
          throw ContentError(source.name(), i < lines.size() ? lines[i].number : header.number,
                             "glyph " + w[1] + ": ragged or missing row (expected " + std::to_string(rows) +
                                 " rows of " + std::to_string(width) + ")");
        for (int x = 0; x < width; ++x) {
          char c = lines[i].text[static_cast<std::size_t>(x)];
          if (c == 'X')
            g.pixels.set(x, r, inkRgba);
          else if (c != '.')
            throw ContentError(source.name(), lines[i].number,
                               std::string("glyph rows use \"X\" and \".\", not \"") + c + "\"");
        }
      }
      // The offsets stay 0, so a glyph 5 wide advances by 6.
      g.xadvance = width + 1;
      sheet->add(code, std::move(g));
    } else {
      throw ContentError(source.name(), header.number, "unexpected line \"" + header.text + "\"");
    }
  }
  if (!sheet) throw ContentError(source.name(), "", "no glyphs");
  // Checks codes in rising order, so the error names the lowest missing one.
  for (int code = 32; code <= 126; ++code)
    if (!sheet->glyphs().count(code))
      throw ContentError(source.name(), "",
                         "glyph " + std::to_string(code) + " (\"" + std::string(1, static_cast<char>(code)) +
                             "\") is missing: every font covers ASCII 32–126");
  return std::move(*sheet);
}

}  // namespace tools::content
