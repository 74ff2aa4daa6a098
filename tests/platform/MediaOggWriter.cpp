/*
 * Turns samples produced by a callback into a complete Ogg Vorbis stream held in memory. The
 * encoder functions are found with dlopen and dlsym on first use and kept in one shared table, so
 * the codec headers supply types but the program needs no link to the libraries. Samples pass
 * through the analysis buffer, become blocks, then packets, then Ogg pages, and the bytes of each
 * page are appended to the result. The three header packets must go in before any audio.
 */
#include "MediaOggWriter.h"

#include <dlfcn.h>
#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace media_test {

namespace {

// The encoder's entry points, looked up once.
struct Encoder {
// decltype does not evaluate its operand, so naming the function here takes its type from the
// header without creating a link-time reference to it.
#define DD_FN(name) decltype(&::name) name = nullptr;
  DD_FN(vorbis_info_init)
  DD_FN(vorbis_info_clear)
  DD_FN(vorbis_encode_init_vbr)
  DD_FN(vorbis_comment_init)
  DD_FN(vorbis_comment_clear)
  DD_FN(vorbis_analysis_init)
  DD_FN(vorbis_block_init)
  DD_FN(vorbis_block_clear)
  DD_FN(vorbis_dsp_clear)
  DD_FN(vorbis_analysis_headerout)
  DD_FN(vorbis_analysis_buffer)
  DD_FN(vorbis_analysis_wrote)
  DD_FN(vorbis_analysis_blockout)
  DD_FN(vorbis_analysis)
  DD_FN(vorbis_bitrate_addblock)
  DD_FN(vorbis_bitrate_flushpacket)
  DD_FN(ogg_stream_init)
  DD_FN(ogg_stream_clear)
  DD_FN(ogg_stream_packetin)
  DD_FN(ogg_stream_pageout)
  DD_FN(ogg_stream_flush)
  DD_FN(ogg_page_eos)
#undef DD_FN

  Encoder() {
    // The handle is not closed, because the stored pointers stay valid only while the library is
    // mapped.
    void* lib = dlopen("libvorbisenc.so.2", RTLD_NOW);
    if (!lib) throw std::runtime_error(std::string("cannot load the Vorbis encoder: ") + dlerror());
// The lookup starts with the loaded library and its dependencies, then tries whatever the process
// already has mapped. A name found in neither place throws here, so no null pointer is left to be
// called later.
#define DD_FN(name)                                                                \
  name = reinterpret_cast<decltype(name)>(dlsym(lib, #name));                      \
  if (!name) name = reinterpret_cast<decltype(name)>(dlsym(RTLD_DEFAULT, #name));  \
  if (!name) throw std::runtime_error("missing encoder function " #name);
    DD_FN(vorbis_info_init)
    DD_FN(vorbis_info_clear)
    DD_FN(vorbis_encode_init_vbr)
    DD_FN(vorbis_comment_init)
    DD_FN(vorbis_comment_clear)
    DD_FN(vorbis_analysis_init)
    DD_FN(vorbis_block_init)
    DD_FN(vorbis_block_clear)
    DD_FN(vorbis_dsp_clear)
    DD_FN(vorbis_analysis_headerout)
    DD_FN(vorbis_analysis_buffer)
    DD_FN(vorbis_analysis_wrote)
    DD_FN(vorbis_analysis_blockout)
    DD_FN(vorbis_analysis)
    DD_FN(vorbis_bitrate_addblock)
    DD_FN(vorbis_bitrate_flushpacket)
    DD_FN(ogg_stream_init)
    DD_FN(ogg_stream_clear)
    DD_FN(ogg_stream_packetin)
    DD_FN(ogg_stream_pageout)
    DD_FN(ogg_stream_flush)
    DD_FN(ogg_page_eos)
#undef DD_FN
  }
};

const Encoder& encoder() {
  // The static is built on the first call. If its constructor throws, it stays unbuilt and the
  // next call tries again.
  static Encoder e;
  return e;
}

void append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeOgg(int rate, int channels, int64_t frames,
                               const std::function<void(int64_t, float*)>& gen, float quality) {
  const Encoder& e = encoder();
  vorbis_info vi;
  e.vorbis_info_init(&vi);
  if (e.vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) throw std::runtime_error("encoder set-up failed");
  vorbis_comment vc;
  e.vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  e.vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  e.vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number tells apart streams that share one file; with a single stream a constant is
  // enough.
  e.ogg_stream_init(&os, 7);

  std::vector<uint8_t> out;
  ogg_packet header, comments, codes;
  // A Vorbis stream begins with these three packets in this order. Flushing them afterwards forces
  // out a partly filled page, so the first audio packet starts on a page of its own.
  e.vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
  e.ogg_stream_packetin(&os, &header);
  e.ogg_stream_packetin(&os, &comments);
  e.ogg_stream_packetin(&os, &codes);
  ogg_page page;
  while (e.ogg_stream_flush(&os, &page)) append(out, page);

  constexpr int kBlock = 4096;
  std::vector<float> frame(static_cast<size_t>(channels));
  int64_t done = 0;
  bool eos = false;
  while (!eos) {
    // With 10000 frames the passes take 4096, 4096, 1808 and then 0; that last pass tells the
    // encoder to finish.
    int n = static_cast<int>(std::min<int64_t>(kBlock, frames - done));
    if (n > 0) {
      // The encoder wants one array per channel, while gen fills one frame across the channels, so
      // each frame is spread over buf. The buffer is requested anew for each block.
      float** buf = e.vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) {
        gen(done + i, frame.data());
        for (int c = 0; c < channels; ++c) buf[c][i] = frame[static_cast<size_t>(c)];
      }
      done += n;
    }
    e.vorbis_analysis_wrote(&vd, n);  // 0 marks the end of the input
    while (e.vorbis_analysis_blockout(&vd, &vb) == 1) {
      // The packet argument is null because packets are collected through the bitrate calls that
      // follow.
      e.vorbis_analysis(&vb, nullptr);
      e.vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (e.vorbis_bitrate_flushpacket(&vd, &packet)) {
        e.ogg_stream_packetin(&os, &packet);
        // A page comes out only once enough packets have gathered or the last packet is in, so
        // many passes here append nothing.
        while (e.ogg_stream_pageout(&os, &page)) {
          append(out, page);
          if (e.ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // If the input has ended and no page carried the end mark, whatever is left is flushed and the
    // loop is ended here.
    if (n == 0 && !eos) {
      while (e.ogg_stream_flush(&os, &page)) append(out, page);
      eos = true;
    }
  }
  // Teardown runs in reverse of the set-up; vi goes last because the analysis state refers to it.
  e.ogg_stream_clear(&os);
  e.vorbis_block_clear(&vb);
  e.vorbis_dsp_clear(&vd);
  e.vorbis_comment_clear(&vc);
  e.vorbis_info_clear(&vi);
  return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace media_test
