/*
 * Turns mono float samples into a complete Ogg Vorbis stream in one byte vector. The analysis
 * state cuts the samples into blocks, the bitrate stage turns blocks into packets, and the Ogg
 * stream gathers packets into pages, which writePage appends to the result. The three header
 * packets have to go out before any audio.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace tools::content {

std::vector<unsigned char> OggEncoder::encode(const std::vector<float>& samples, int sampleRate, int serial,
                                              float quality) {
  std::vector<unsigned char> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // A refused setup still needs the info cleared; the other encoder states do not exist yet.
  if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("the Vorbis encoder refused its settings");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  auto writePage = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing the headers makes the first audio packet begin on a fresh page, as Ogg Vorbis
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  const std::size_t chunk = 1024;
  std::size_t pos = 0;
  bool done = false;
  while (!done) {
    // 2500 samples are taken as 1024, 1024 and 452, and a fourth pass finds 0 and marks the end.
    // Empty input goes straight to that last pass.
    std::size_t n = std::min(chunk, samples.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage(page);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
    if (n == 0) done = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  // The info is cleared last because the analysis state was set up from it and still refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace tools::content
