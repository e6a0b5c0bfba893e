#include "platform/sdl/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pelora {

namespace {

// Scales RGBA rows that arrive top to bottom into a smaller picture, bilinear, as
// SDL_SoftStretchLinear does: each output pixel's centre is mapped into the source and the four
// pixels around it are weighed in 1/256ths. Only the two source rows an output row lies between
// are kept, each already scaled across (at 8 more bits of precision), so the work and the memory
// follow the output's size.
class RowScaler {
public:
    RowScaler(int inW, int inH, int outW, int outH, std::uint8_t* out)
        : inW_(inW), inH_(inH), outW_(outW), outH_(outH), out_(out) {
        xs_ = positions(outW, inW);
        ys_ = positions(outH, inH);
        // The source rows some output row reads; the others are decoded and let go.
        used_.assign(size_t(inH), 0);
        for (int p : ys_) {
            used_[size_t(p >> 8)] = 1;
            used_[size_t(std::min((p >> 8) + 1, inH - 1))] = 1;
        }
        for (auto& r : across_) r.assign(size_t(outW) * 4, 0);
    }

    void add(const std::uint8_t* row) {
        const int k = next_++;
        if (k >= inH_) return;
        if (outW_ == inW_ && outH_ == inH_) {  // its own size: copied as it is
            std::memcpy(out_ + size_t(k) * size_t(outW_) * 4, row, size_t(outW_) * 4);
            return;
        }
        if (used_[size_t(k)]) scaleAcross(row, across_[k & 1]);
        // Every output row whose lower source row is this one can be made now.
        for (; outRow_ < outH_; ++outRow_) {
            const int y0 = ys_[size_t(outRow_)] >> 8, y1 = std::min(y0 + 1, inH_ - 1);
            if (y1 > k) break;
            blendDown(across_[y0 & 1], across_[y1 & 1], ys_[size_t(outRow_)] & 255,
                      out_ + size_t(outRow_) * size_t(outW_) * 4);
        }
    }

private:
    // Source positions of the output's pixel centres, in 1/256 of a pixel.
    static std::vector<int> positions(int out, int in) {
        std::vector<int> pos(static_cast<size_t>(out));
        for (int i = 0; i < out; ++i)
            pos[size_t(i)] = std::clamp(int(std::lround(((i + 0.5) * in / out - 0.5) * 256)), 0, (in - 1) * 256);
        return pos;
    }

    void scaleAcross(const std::uint8_t* row, std::vector<std::uint16_t>& to) const {
        std::uint16_t* o = to.data();
        for (int x = 0; x < outW_; ++x, o += 4) {
            const int x0 = xs_[size_t(x)] >> 8, x1 = std::min(x0 + 1, inW_ - 1), fx = xs_[size_t(x)] & 255;
            const std::uint8_t *a = row + x0 * 4, *b = row + x1 * 4;
            for (int c = 0; c < 4; ++c) o[c] = std::uint16_t(a[c] * 256 + (b[c] - a[c]) * fx);
        }
    }

    void blendDown(const std::vector<std::uint16_t>& top, const std::vector<std::uint16_t>& bottom, int fy,
                   std::uint8_t* out) const {
        const size_t n = size_t(outW_) * 4;
        for (size_t i = 0; i < n; ++i) {
            const int t = top[i], b = bottom[i];
            out[i] = std::uint8_t((t * 256 + (b - t) * fy + (1 << 15)) >> 16);
        }
    }

    int inW_, inH_, outW_, outH_;
    std::uint8_t* out_;
    std::vector<int> xs_, ys_;
    std::vector<char> used_;
    std::vector<std::uint16_t> across_[2];  // source rows k with k % 2 = slot, scaled across
    int next_ = 0, outRow_ = 0;
};

struct Source {
    const std::uint8_t* data;
    size_t size;
    size_t at = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (n > s->size - s->at) png_error(png, "the file ends early");
    std::memcpy(out, s->data + s->at, n);
    s->at += n;
}

struct Failure {
    char message[256] = {};
};

void onError(png_structp png, png_const_charp message) {
    auto* f = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(f->message, sizeof f->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // drawn as decoded (a dubious colour profile, say)

// What a decode holds, outside the frame that libpng's errors jump back into.
struct Job {
    const PngFit* fit;
    DecodedPng* out;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> whole;  // an interlaced picture is put together first
    std::unique_ptr<RowScaler> scaler;

    void begin(int w, int h) {
        out->width = w;
        out->height = h;
        auto [ow, oh] = *fit ? (*fit)(w, h) : std::pair<int, int>{w, h};
        out->outWidth = std::clamp(ow, 1, w);
        out->outHeight = std::clamp(oh, 1, h);
        out->rgba.assign(size_t(out->outWidth) * size_t(out->outHeight) * 4, 0);
        row.assign(size_t(w) * 4, 0);
        scaler = std::make_unique<RowScaler>(w, h, out->outWidth, out->outHeight, out->rgba.data());
    }
};

// Holds no object with a destructor: a libpng error jumps back to its start.
bool run(png_structp png, png_infop info, Job* job) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    // Every kind becomes 8-bit RGBA.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (tRNS) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !tRNS) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    job->begin(int(w), int(h));
    const size_t stride = size_t(w) * 4;
    if (passes == 1) {
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, job->row.data(), nullptr);
            job->scaler->add(job->row.data());
        }
    } else {
        job->whole.assign(stride * h, 0);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, job->whole.data() + stride * y, nullptr);
        for (png_uint_32 y = 0; y < h; ++y) job->scaler->add(job->whole.data() + stride * y);
    }
    png_read_end(png, nullptr);
    return true;
}

struct Sink {
    std::FILE* file;
    bool failed = false;
};

void writeBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* s = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, n, s->file) != n) {
        s->failed = true;
        png_error(png, std::strerror(errno));
    }
}

void flushBytes(png_structp png) { std::fflush(static_cast<Sink*>(png_get_io_ptr(png))->file); }

struct WriteJob {
    int width, height;
    const PngRows* rows;
    std::vector<std::uint8_t> band;
    std::string why;  // the rows' own reason
};

// As run(): no object with a destructor lives here.
bool writeRows(png_structp png, png_infop info, WriteJob* job) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(job->width), png_uint_32(job->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    constexpr int kBand = 32;
    const size_t stride = size_t(job->width) * 4;
    job->band.assign(stride * kBand, 0);
    for (int y = 0; y < job->height; y += kBand) {
        const int n = std::min(kBand, job->height - y);
        if (!(*job->rows)(y, n, job->band.data(), job->why)) return false;
        for (int i = 0; i < n; ++i) png_write_row(png, job->band.data() + stride * size_t(i));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const PngRows& rows, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = path + ": nothing to write";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    Failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    Sink sink{file};
    WriteJob job{width, height, &rows, {}, {}};
    if (ok) {
        png_set_write_fn(png, &sink, writeBytes, flushBytes);
        ok = writeRows(png, info, &job);
    }
    png_destroy_write_struct(&png, &info);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        error = path + ": " + (!job.why.empty() ? job.why : "cannot write: " + std::string(failure.message[0] ? failure.message : "unknown error"));
        std::remove(path.c_str());
    }
    return ok;
}

bool decodePng(const std::uint8_t* data, size_t size, const PngFit& fit, DecodedPng& out, std::string& error) {
    out = {};
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    Failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    Source source{data, size};
    png_set_read_fn(png, &source, readBytes);
    Job job{&fit, &out, {}, {}, {}};
    bool ok = run(png, info, &job);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = failure.message[0] ? failure.message : "cannot decode";
        out = {};
        return false;
    }
    for (size_t i = 3; i < out.rgba.size() && out.opaque; i += 4) out.opaque = out.rgba[i] == 255;
    return true;
}

}  // namespace pelora
