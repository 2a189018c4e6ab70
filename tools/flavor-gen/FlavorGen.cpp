// Generates the "Analog Flavor" impulse responses and the noise-floor recordings that the
// plug-in embeds. Deterministic: the same build of this tool always writes the same bytes.
//
// Usage: LumeniteFlavorGen <resources-folder>
// Writes <resources-folder>/ir/IR_<rate>_<n>_<type>.wav and <resources-folder>/noise/Noise_<rate>.wav.
// The design of every flavour and of the noise is described in README.md next to this file.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

//==============================================================================
// Sample rates, their file-name codes, the latency of the main tap, the make-up gain exponent the
// plug-in applies after the convolution (make-up = 10^k), the frame counts of the two response
// lengths and the byte size of the noise recording.
struct RateInfo
{
    int rate;
    int code;
    int latency;
    double k;
    int shortFrames;
    int longFrames;
    int noiseFileBytes;
};

constexpr std::array<RateInfo, 9> rates{{
    {22050, 22, 10, 0.80365, 2409, 3787, 396941},
    {32000, 32, 14, 0.59, 3496, 5496, 576026},
    {44100, 44, 19, 0.5035, 4818, 7575, 793805},
    {48000, 48, 21, 0.465475, 5244, 8245, 863999},
    {64000, 64, 28, 0.29, 6992, 10993, 1151972},
    {88200, 88, 38, 0.20535, 9636, 15150, 1587530},
    {96000, 96, 41, 0.16425, 10489, 16490, 1727918},
    {176400, 176, 74, -0.1, 19273, 30300, 3174980},
    {192000, 192, 81, -0.1371, 20978, 32980, 3455756},
}};

//==============================================================================
// Deterministic noise source: xorshift64*, Gaussian approximated by a sum of four uniforms
// (no transcendental functions, so the sequence is identical on every platform).
class Random
{
public:
    explicit Random (uint64_t seed)
        : state (seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
    {
    }

    double uniform()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const uint64_t v = state * 0x2545F4914F6CDD1Dull;
        return (double) (v >> 11) * (1.0 / 9007199254740992.0);
    }

    // Zero mean, unit variance.
    double gauss() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * std::sqrt (3.0); }

private:
    uint64_t state;
};

//==============================================================================
// Second-order sections designed from analog prototypes by the bilinear transform with the
// corner frequency pre-warped, so a filter given in Hz has the same shape at every rate.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void reset() { x1 = x2 = y1 = y2 = 0; }

    static Biquad normalised (double b0, double b1, double b2, double a0, double a1, double a2)
    {
        Biquad q;
        q.b0 = b0 / a0;
        q.b1 = b1 / a0;
        q.b2 = b2 / a0;
        q.a1 = a1 / a0;
        q.a2 = a2 / a0;
        return q;
    }
};

enum class Shape
{
    highPass,
    lowPass,
    peak,
    lowShelf,
    highShelf
};

// One filter of a flavour; frequencies in Hz, gains in dB.
struct Band
{
    Shape shape;
    double frequency;
    double q;
    double gainDb;
};

Biquad design (const Band& b, double fs)
{
    const double f0 = std::min (b.frequency, 0.45 * fs);
    const double w0 = 2.0 * pi * f0 / fs;
    const double c = std::cos (w0);
    const double alpha = std::sin (w0) / (2.0 * b.q);
    const double a = std::pow (10.0, b.gainDb / 40.0);
    const double sa = 2.0 * std::sqrt (a) * alpha;

    switch (b.shape)
    {
        case Shape::highPass:
            return Biquad::normalised ((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
        case Shape::lowPass:
            return Biquad::normalised ((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
        case Shape::peak:
            return Biquad::normalised (1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
        case Shape::lowShelf:
            return Biquad::normalised (a * ((a + 1) - (a - 1) * c + sa),
                                       2 * a * ((a - 1) - (a + 1) * c),
                                       a * ((a + 1) - (a - 1) * c - sa),
                                       (a + 1) + (a - 1) * c + sa,
                                       -2 * ((a - 1) + (a + 1) * c),
                                       (a + 1) + (a - 1) * c - sa);
        case Shape::highShelf:
            return Biquad::normalised (a * ((a + 1) + (a - 1) * c + sa),
                                       -2 * a * ((a - 1) + (a + 1) * c),
                                       a * ((a + 1) + (a - 1) * c - sa),
                                       (a + 1) - (a - 1) * c + sa,
                                       2 * ((a - 1) - (a + 1) * c),
                                       (a + 1) - (a - 1) * c - sa);
    }
    return {};
}

// Magnitude of the analog prototype of a band at f Hz (used for the linear-phase top end).
double analogMagnitude (const Band& b, double f)
{
    const double x = f / b.frequency;
    const double g = std::pow (10.0, b.gainDb / 20.0);
    switch (b.shape)
    {
        case Shape::lowPass:
            return 1.0 / std::sqrt ((1 - x * x) * (1 - x * x) + (x / b.q) * (x / b.q));
        case Shape::highShelf:
            // First-order shelf: unity below the corner, g well above it.
            return std::sqrt ((1.0 + g * g * x * x) / (1.0 + x * x));
        case Shape::highPass:
        case Shape::peak:
        case Shape::lowShelf:
            break;
    }
    return 1.0;
}

//==============================================================================
struct Flavour
{
    int number;
    const char* type;
    bool longResponse;
    std::vector<Band> body; // minimum-phase sections: low end and mids
    std::vector<Band> top;  // linear-phase top end around the main tap
    double tailDb;          // energy of the diffuse tail relative to the main tap
    double tailSeconds;     // decay time constant of the tail
    double rightDetune;     // the right channel's frequencies are scaled by this
    double rightGainScale;  // and its gains by this: the two sides of the unit differ slightly
};

const std::vector<Flavour>& flavours()
{
    using S = Shape;
    static const std::vector<Flavour> list{
        {1,
         "Rich_Buffer",
         false,
         {{S::highPass, 12.0, 0.707, 0}, {S::lowShelf, 150.0, 0.7, 1.2}, {S::peak, 700.0, 0.5, 0.6}},
         {{S::highShelf, 9000.0, 0, -2.0}},
         -46.0,
         0.012,
         1.03,
         0.9},
        {2,
         "N_Type",
         false,
         {{S::highPass, 18.0, 0.6, 0},
          {S::peak, 70.0, 0.9, 2.0},
          {S::peak, 300.0, 1.0, -0.6},
          {S::peak, 3500.0, 0.7, 1.0}},
         {{S::highShelf, 14000.0, 0, -1.0}},
         -48.0,
         0.010,
         1.04,
         0.85},
        {3,
         "S_Type",
         true,
         {{S::highPass, 10.0, 0.707, 0}, {S::peak, 100.0, 0.7, 0.5}, {S::peak, 2000.0, 1.0, 0.5}},
         {{S::highShelf, 8000.0, 0, 1.2}},
         -50.0,
         0.020,
         1.02,
         0.9},
        {4,
         "USA_M",
         true,
         {{S::highPass, 20.0, 0.707, 0}, {S::peak, 100.0, 0.8, 1.5}, {S::peak, 1500.0, 0.6, 1.2}},
         {{S::highShelf, 11000.0, 0, -1.5}},
         -46.0,
         0.018,
         1.03,
         0.9},
        {5,
         "Green",
         false,
         {{S::highPass, 16.0, 0.707, 0},
          {S::lowShelf, 90.0, 0.7, 1.5},
          {S::peak, 500.0, 0.7, -1.0},
          {S::peak, 5000.0, 0.8, 1.5}},
         {{S::highShelf, 12000.0, 0, 0.5}},
         -48.0,
         0.010,
         1.04,
         0.85},
        {6,
         "Cheep",
         true,
         {{S::highPass, 40.0, 0.8, 0}, {S::peak, 1200.0, 1.2, 2.5}},
         {{S::lowPass, 9000.0, 0.6, 0}},
         -38.0,
         0.025,
         1.05,
         0.8},
        {7,
         "Surf",
         false,
         {{S::highPass, 60.0, 0.6, 0}, {S::peak, 2500.0, 1.0, 2.0}},
         {{S::lowPass, 7000.0, 0.7, 0}},
         -34.0,
         0.030,
         1.04,
         0.85},
        {8,
         "Analog",
         true,
         {{S::highPass, 25.0, 1.2, 0}, {S::peak, 60.0, 1.0, 1.0}},
         {{S::highShelf, 10000.0, 0, -1.0}, {S::lowPass, 16000.0, 0.707, 0}},
         -44.0,
         0.020,
         1.03,
         0.9},
    };
    return list;
}

Band forRightChannel (Band b, const Flavour& f)
{
    b.frequency *= f.rightDetune;
    b.gainDb *= f.rightGainScale;
    return b;
}

//==============================================================================
// |H(f)| in dB of a response, by direct evaluation of its transform.
double magnitudeDb (const std::vector<double>& h, double f, double fs)
{
    const double w = 2.0 * pi * f / fs;
    const double cw = std::cos (w), sw = std::sin (w);
    double re = 0, im = 0, c = 1, s = 0;
    for (const double v : h)
    {
        re += v * c;
        im -= v * s;
        const double nc = c * cw - s * sw;
        s = s * cw + c * sw;
        c = nc;
    }
    return 10.0 * std::log10 (re * re + im * im + 1e-30);
}

// Mean gain in dB over the passband 100 Hz to 8 kHz (log-spaced points).
double passbandDb (const std::vector<double>& h, double fs)
{
    constexpr int points = 48;
    const double top = std::min (8000.0, 0.4 * fs);
    double sum = 0;
    for (int i = 0; i < points; ++i)
        sum += magnitudeDb (h, 100.0 * std::pow (top / 100.0, i / (double) (points - 1)), fs);
    return sum / points;
}

// Linear-phase kernel of 2 L + 1 taps centred on the main tap: the flavour's top end and the
// band limit, sampled from their analog magnitudes and Hann-windowed. L scales with the rate, so
// the kernel spans the same 0.87 ms (and resolves the same detail in Hz) at every rate.
std::vector<double> topKernel (const std::vector<Band>& top, double fs, int latency)
{
    const double bandLimit = std::min (20000.0, 0.42 * fs);
    constexpr int steps = 4096;
    std::vector<double> response (steps);
    for (int i = 0; i < steps; ++i)
    {
        const double f = (i + 0.5) * 0.5 * fs / steps;
        double d = f < bandLimit ? 1.0 : 0.0;
        for (const auto& b : top)
            d *= analogMagnitude (b, f);
        response[(size_t) i] = d;
    }

    std::vector<double> kernel ((size_t) (2 * latency + 1));
    for (int m = -latency; m <= latency; ++m)
    {
        double sum = 0;
        for (int i = 0; i < steps; ++i)
            sum += response[(size_t) i] * std::cos (pi * (i + 0.5) * m / steps);
        const double window = 0.5 * (1.0 + std::cos (pi * m / (latency + 1)));
        kernel[(size_t) (m + latency)] = sum / steps * window;
    }
    return kernel;
}

std::vector<double> makeChannel (const Flavour& flavour, bool right, const RateInfo& r, int frames)
{
    const double fs = r.rate;
    const int latency = r.latency;

    std::vector<Band> body = flavour.body, top = flavour.top;
    if (right)
    {
        for (auto& b : body)
            b = forRightChannel (b, flavour);
        for (auto& b : top)
            b = forRightChannel (b, flavour);
    }

    std::vector<double> h ((size_t) frames, 0.0);
    const auto kernel = topKernel (top, fs, latency);
    double kernelEnergy = 0;
    for (size_t i = 0; i < kernel.size(); ++i)
    {
        h[i] = kernel[i];
        kernelEnergy += kernel[i] * kernel[i];
    }

    // Diffuse decaying tail (the unit's own small reflections and hold-over), starting 0.8 ms
    // after the main tap with a 1 ms fade-in; its level is set as energy relative to the main tap.
    {
        Random random ((uint64_t) (flavour.number * 2 + (right ? 1 : 0)));
        const int start = latency + (int) std::lround (0.0008 * fs);
        const double onset = 0.001 * fs, decay = flavour.tailSeconds * fs;
        std::vector<double> tail ((size_t) frames, 0.0);
        double tailEnergy = 0;
        for (int n = start; n < frames; ++n)
        {
            const double t = n - start;
            const double envelope = std::min (1.0, t / onset) * std::exp (-t / decay);
            tail[(size_t) n] = envelope * random.gauss();
            tailEnergy += tail[(size_t) n] * tail[(size_t) n];
        }
        const double scale = std::sqrt (kernelEnergy * std::pow (10.0, flavour.tailDb / 10.0) / tailEnergy);
        for (int n = start; n < frames; ++n)
            h[(size_t) n] += tail[(size_t) n] * scale;
    }

    for (const auto& b : body)
    {
        auto section = design (b, fs);
        for (auto& v : h)
            v = section.process (v);
    }

    // Close the response with a 10 ms raised-cosine fade so it ends without a step.
    const int fade = (int) std::lround (0.010 * fs);
    for (int i = 0; i < fade; ++i)
        h[(size_t) (frames - 1 - i)] *= 0.5 * (1.0 - std::cos (pi * i / fade));

    return h;
}

//==============================================================================
class WavWriter
{
public:
    // 24-bit PCM with the 28-byte JUNK chunk and the 16-byte fmt chunk: 80 bytes of headers.
    static std::vector<uint8_t> write (const std::vector<std::vector<double>>& channels, int rate)
    {
        const auto numChannels = (uint32_t) channels.size();
        const auto frames = (uint32_t) channels[0].size();
        const uint32_t dataBytes = frames * numChannels * 3;
        std::vector<uint8_t> out;
        out.reserve (80 + dataBytes);

        const auto tag = [&] (const char* s)
        {
            for (int i = 0; i < 4; ++i)
                out.push_back ((uint8_t) s[i]);
        };
        const auto u32 = [&] (uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                out.push_back ((uint8_t) (v >> (8 * i)));
        };
        const auto u16 = [&] (uint32_t v)
        {
            out.push_back ((uint8_t) v);
            out.push_back ((uint8_t) (v >> 8));
        };

        tag ("RIFF");
        u32 (72 + dataBytes);
        tag ("WAVE");
        tag ("JUNK");
        u32 (28);
        for (int i = 0; i < 28; ++i)
            out.push_back (0);
        tag ("fmt ");
        u32 (16);
        u16 (1); // PCM
        u16 (numChannels);
        u32 ((uint32_t) rate);
        u32 ((uint32_t) rate * numChannels * 3);
        u16 (numChannels * 3);
        u16 (24);
        tag ("data");
        u32 (dataBytes);

        for (uint32_t i = 0; i < frames; ++i)
            for (const auto& ch : channels)
            {
                const double scaled = std::nearbyint (ch[i] * 8388608.0);
                const auto v = (int32_t) std::clamp (scaled, -8388608.0, 8388607.0);
                const auto u = (uint32_t) v;
                out.push_back ((uint8_t) u);
                out.push_back ((uint8_t) (u >> 8));
                out.push_back ((uint8_t) (u >> 16));
            }
        return out;
    }
};

bool save (const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    return file.good();
}

[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "LumeniteFlavorGen: %s\n", message.c_str());
    std::exit (1);
}

//==============================================================================
void writeImpulseResponses (const std::string& folder)
{
    for (const auto& r : rates)
        for (const auto& flavour : flavours())
        {
            const int frames = flavour.longResponse ? r.longFrames : r.shortFrames;
            std::vector<std::vector<double>> channels{makeChannel (flavour, false, r, frames),
                                                      makeChannel (flavour, true, r, frames)};

            // Passband gain times the plug-in's make-up is 0 dB: scale both sides by one factor.
            const double target = -20.0 * r.k;
            const double measured = 0.5 * (passbandDb (channels[0], r.rate) + passbandDb (channels[1], r.rate));
            const double gain = std::pow (10.0, (target - measured) / 20.0);

            for (auto& ch : channels)
            {
                for (auto& v : ch)
                    v *= gain;

                size_t peak = 0;
                for (size_t i = 1; i < ch.size(); ++i)
                    if (std::abs (ch[i]) > std::abs (ch[peak]))
                        peak = i;
                if ((int) peak != r.latency)
                    fail ("main tap of " + std::string (flavour.type) + " at " + std::to_string (r.rate) +
                          " Hz is at " + std::to_string (peak));
                if (std::abs (ch[peak]) >= 0.99)
                    fail ("response too hot");
            }

            const std::string name =
                "IR_" + std::to_string (r.code) + "_" + std::to_string (flavour.number) + "_" + flavour.type + ".wav";
            const auto bytes = WavWriter::write (channels, r.rate);
            if (bytes.size() != 80u + 6u * (size_t) frames || !save (folder + "/ir/" + name, bytes))
                fail ("cannot write " + name);
        }
}

// Console and tape noise floor: hiss with the lows thinned and a presence lift, band-limited,
// plus a trace of mains hum. Rendered circularly so the loop point is seamless.
void writeNoise (const std::string& folder)
{
    constexpr double hissRms = 0.02;          // -34 dBFS
    constexpr double humRms = hissRms / 16.0; // 24 dB below the hiss
    using S = Shape;
    const std::vector<Band> colour{{S::highPass, 25.0, 0.707, 0},
                                   {S::lowShelf, 350.0, 0.7, -8.0},
                                   {S::peak, 5500.0, 0.6, 3.0},
                                   {S::lowPass, 15000.0, 0.707, 0}};

    for (const auto& r : rates)
    {
        const int frames = (r.noiseFileBytes - 80) / 3;
        const double fs = r.rate;

        Random random (1000u + (uint64_t) r.code);
        std::vector<double> white ((size_t) frames);
        for (auto& v : white)
            v = random.gauss();

        std::vector<Biquad> chain;
        for (const auto& b : colour)
            chain.push_back (design (b, fs));

        // Two passes over the same white sequence: the second starts with the filter state left by
        // the end of the first, so the end of the recording runs straight into its start.
        std::vector<double> hiss ((size_t) frames);
        for (int pass = 0; pass < 2; ++pass)
            for (int n = 0; n < frames; ++n)
            {
                double v = white[(size_t) n];
                for (auto& section : chain)
                    v = section.process (v);
                hiss[(size_t) n] = v;
            }

        double energy = 0;
        for (const double v : hiss)
            energy += v * v;
        const double scale = hissRms / std::sqrt (energy / frames);

        // Hum at 50 Hz and its third harmonic, rounded to whole cycles per loop.
        const double cycles = std::round (50.0 * frames / fs);
        std::vector<double> mono ((size_t) frames);
        for (int n = 0; n < frames; ++n)
        {
            const double phase = 2.0 * pi * cycles * n / frames;
            const double hum = humRms * std::sqrt (2.0) * (std::sin (phase) + 0.5 * std::sin (3.0 * phase + 0.3));
            mono[(size_t) n] = hiss[(size_t) n] * scale + hum;
        }

        const std::string name = "Noise_" + std::to_string (r.code) + ".wav";
        const auto bytes = WavWriter::write ({mono}, r.rate);
        if ((int) bytes.size() != r.noiseFileBytes || !save (folder + "/noise/" + name, bytes))
            fail ("cannot write " + name);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: LumeniteFlavorGen <resources-folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories (folder + "/ir", error);
    std::filesystem::create_directories (folder + "/noise", error);
    writeImpulseResponses (folder);
    writeNoise (folder);
    return 0;
}
