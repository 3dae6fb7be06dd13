#include "util/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Brindle::Math {

namespace {

// The largest finite double is in group 102; nothing above it has a suffix.
constexpr int kMaxGroup = 102;
// Beyond 17 decimals a double carries no more information, and the buffer below stays bounded.
constexpr int kMaxDecimals = 17;

class Writer {
  public:
    explicit Writer(char* begin, char* end) : pos_(begin), end_(end) {}
    void Put(std::string_view s) {
        const size_t n = std::min(s.size(), static_cast<size_t>(end_ - pos_));
        std::memcpy(pos_, s.data(), n);
        pos_ += n;
    }
    void Put(char c) {
        if (pos_ < end_) *pos_++ = c;
    }
    template <class T>
    void PutNumber(T value) {
        auto r = std::to_chars(pos_, end_, value);
        if (r.ec == std::errc()) pos_ = r.ptr;
    }
    char* pos() const { return pos_; }

  private:
    char* pos_;
    char* end_;
};

int GroupOf(double num) {
    // The group is taken in single precision, as the economy tables were tuned with it; a NaN or a
    // negative quotient (num <= 0 or num < 1) gives group 0.
    const float quotient = static_cast<float>(std::floor(std::log10(num))) / 3.0f;
    if (!(quotient > 0.0f)) return 0;
    if (quotient >= static_cast<float>(kMaxGroup)) return kMaxGroup;
    return static_cast<int>(quotient);
}

void PutSuffix(Writer& w, int g) {
    switch (g) {
        case 0:
            return;
        case 1:
            w.Put('K');
            return;
        case 2:
            w.Put('M');
            return;
        case 3:
            w.Put('B');
            return;
        case 100:
            w.Put("C");
            return;
        case 101:
            w.Put("uC");
            return;
        case 102:
            w.Put("dC");
            return;
        default:
            break;
    }
    if (g <= 10) {
        w.Put(Math::smallSuffixes[g - 1]);
        return;
    }
    w.Put(Math::smallSuffixes[(g - 1) % 10]);
    w.Put(Math::bigSuffixes[(g - 1) / 10]);
}

}  // namespace

std::string Math::GetNumberWithSuffix(double num, int maxPrecision, bool useSpace, float suffixSize,
                                      bool smallSuffix) {
    (void)smallSuffix;
    if (std::isnan(num)) num = 0.0;
    const int g = GroupOf(num);

    char buf[128];
    Writer w(buf, buf + sizeof buf);

    // Scaled value, rounded to 3 decimals with halves to even, never negative. Kept as a count of
    // thousandths from here on, so the fixed-point text rounds the shown decimal value (halves away
    // from zero) rather than its binary neighbour: 1.005K shows as 1.01K although the double nearest
    // to 1.005 lies just below it.
    double x = num / std::pow(10.0, 3.0 * g);
    x = std::nearbyint(x * 1000.0) / 1000.0;
    x = std::max(0.0, x);
    if (std::isinf(x)) x = 0.0;

    int decimals;
    if (num <= 100.0) {
        decimals = 0;
    } else if (x < 10.0) {
        decimals = std::clamp(maxPrecision, 0, kMaxDecimals);
    } else if (x >= 100.0) {
        decimals = 0;
    } else {
        decimals = 1;
    }

    // x < 10^6 here except for sub-1 amounts that round to 0, so thousandths fit easily.
    const int64_t thousandths = static_cast<int64_t>(std::llround(x * 1000.0));
    if (decimals >= 3) {
        w.PutNumber(thousandths / 1000);
        w.Put('.');
        char frac[4] = {static_cast<char>('0' + thousandths / 100 % 10),
                        static_cast<char>('0' + thousandths / 10 % 10),
                        static_cast<char>('0' + thousandths % 10), 0};
        w.Put(std::string_view(frac, 3));
        for (int i = 3; i < decimals; ++i)
            w.Put('0');
    } else {
        int64_t unit = 1;
        for (int i = decimals; i < 3; ++i)
            unit *= 10;
        const int64_t rounded = (thousandths + unit / 2) / unit;  // halves away from zero (x >= 0)
        int64_t scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        w.PutNumber(rounded / scale);
        if (decimals > 0) {
            w.Put('.');
            int64_t frac = rounded % scale;
            char digits[3];
            for (int i = decimals - 1; i >= 0; --i) {
                digits[i] = static_cast<char>('0' + frac % 10);
                frac /= 10;
            }
            w.Put(std::string_view(digits, static_cast<size_t>(decimals)));
        }
    }

    if (g > 0) {
        if (useSpace) w.Put(' ');
        if (suffixSize != -1.0f) {
            w.Put("<size=");
            w.PutNumber(suffixSize);  // shortest form: 50 is written "50", 12.5 "12.5"
            w.Put('>');
            PutSuffix(w, g);
            w.Put("</size>");
        } else {
            PutSuffix(w, g);
        }
    }
    return std::string(buf, w.pos());
}

std::string Math::GetNumberWithSuffix(float num, int maxPrecision, bool useSpace, float suffixSize,
                                      bool smallSuffix) {
    return GetNumberWithSuffix(static_cast<double>(num), maxPrecision, useSpace, suffixSize, smallSuffix);
}

std::string Math::GetLastIntegerSuffix(int num) {
    char buf[16] = {};
    auto r = std::to_chars(buf, buf + sizeof buf, num);
    const size_t len = static_cast<size_t>(r.ptr - buf);
    const char c1 = buf[len - 1];
    const char c2 = len > 1 ? buf[len - 2] : ' ';
    if (c2 == '1') return "th";  // 11th, 12th, 13th, 111th
    switch (c1) {
        case '1':
            return "st";
        case '2':
            return "nd";
        case '3':
            return "rd";
        default:
            return "th";
    }
}

engine::Vector2 Math::Rotate(engine::Vector2 v, float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace Brindle::Math
