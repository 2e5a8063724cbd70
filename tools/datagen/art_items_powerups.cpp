// The 23 thirty-frame power-item series: a token whose frame says good or bad, a symbol per kind,
// and a cycle of motion (the symbol's own, the ring's glint or spin, and a shine sweep).
#include <functional>
#include <string>
#include <vector>

#include "tools/datagen/art_items.h"
#include "tools/datagen/art_items_symbols.h"
#include "tools/datagen/art_items_tokens.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_text.h"

namespace datagen::items {

namespace {

using Symbol = std::function<void(art::Canvas&, float)>;

// One row of the table that drives the drawing: AddPowerItems reads the style for the token under
// and over the symbol, calls the symbol once per frame, and files the frames under the sheet. The
// two pointers are not owned; AllSeries fills them with string literals, so they stay valid as
// long as the program runs.
struct Series {
    const char* stem;  // the frame pattern up to its frame number
    TokenStyle style;
    Symbol symbol;
    const char* sheet;
};

// Some symbols turn the phase back into a step with a literal 30 (PaintTnt, PaintTractor,
// PaintMadBall, PaintElectricBall), so a change here has to be made there too.
constexpr int kFrames = 30;

// Text fitted into a box on the face; an empty field (and a package failure) when the font fails.
art::Field FaceText(Package& package, const std::string& text, int width, int height) {
    art::Field ink;
    std::string error;
    // A failed render is recorded in the package, and the caller still gets a field of the size it
    // asked for, so the painters can centre it as usual.
    if (!art::RenderTextFitted(art::LogoFontPath(), text, width, height, 0.04f, &ink, &error)) {
        package.Fail("the power-item text \"" + text + "\": " + error);
        return art::Field(width, height);
    }
    return ink;
}

std::vector<Series> AllSeries(Package& package) {
    // The texts are rendered once here and reused by all thirty frames, so a font failure is
    // reported once per text and not once per frame.
    const art::Field hundred = FaceText(package, "100", 14, 8);
    const art::Field twoHundred = FaceText(package, "200", 14, 8);
    const art::Field fiveHundred = FaceText(package, "500", 14, 8);
    const art::Field question = FaceText(package, "?", 9, 12);
    // The ink and the metal are captured by value because the symbols are called after this
    // function has returned. The phase is ignored: a coin's value stands still, and only the
    // token's base and finish are given the phase.
    const auto coin = [](const art::Field& ink, art::Metal metal) {
        return [ink, metal](art::Canvas& c, float) { PaintCoinValue(c, ink, metal.dark * 0.55f); };
    };
    const char* paddle = "items-paddle";
    const char* ball = "items-ball";
    const char* points = "items-points";
    const char* arms = "items-arms";
    return {
        {"powerups\\ppu00", TokenStyle::Good, PaintPaddleFaster, paddle},
        {"powerups\\ppd00", TokenStyle::Bad, PaintPaddleSlower, paddle},
        {"powerups\\ppbigger00", TokenStyle::Good, PaintPaddleBigger, paddle},
        {"powerups\\ppsmaller00", TokenStyle::Bad, PaintPaddleSmaller, paddle},
        {"powerups\\pauto00", TokenStyle::Good, PaintSafetyFloor, paddle},
        {"powerups\\tractor00", TokenStyle::Good, PaintTractor, paddle},
        {"powerups\\pbup00", TokenStyle::Bad, PaintBallFaster, ball},
        {"powerups\\pbdown00", TokenStyle::Good, PaintBallSlower, ball},
        {"powerups\\pmball00", TokenStyle::Good, PaintMultiBall, ball},
        {"powerups\\prb00", TokenStyle::Bad, PaintMadBall, ball},
        {"powerups\\pelec00", TokenStyle::Good, PaintElectricBall, ball},
        {"powerups\\prediction00", TokenStyle::Good, PaintPrediction, ball},
        {"powerups\\pred00", TokenStyle::Good, [](art::Canvas& c, float t) { PaintEnergy(c, t, true); }, points},
        {"powerups\\pblue00", TokenStyle::Good, [](art::Canvas& c, float t) { PaintEnergy(c, t, false); }, points},
        {"powerups\\pgonc00", TokenStyle::Bronze, coin(hundred, art::Bronze()), points},
        {"powerups\\pgonb00", TokenStyle::Silver, coin(twoHundred, art::Silver()), points},
        {"powerups\\pgona00", TokenStyle::Gold, coin(fiveHundred, art::Gold()), points},
        {"powerups\\random00", TokenStyle::Good,
         [question](art::Canvas& c, float t) { PaintRandomMark(c, question, t); }, points},
        {"powerups\\zapper00", TokenStyle::Good, PaintZapper, arms},
        {"powerups\\gluon00", TokenStyle::Good, PaintGluon, arms},
        {"powerups\\laser00", TokenStyle::Good, PaintLaser, arms},
        {"powerups\\cannon00", TokenStyle::Good, PaintCannon, arms},
        {"powerups\\tnt00", TokenStyle::Good, PaintTnt, arms},
    };
}

}  // namespace

void AddPowerItems(Package& package) {
    // The loop keeps the returned table alive until its end. With 23 rows of 30 frames it adds 690
    // pictures, in table order.
    for (const Series& series : AllSeries(package)) {
        for (int frame = 0; frame < kFrames; ++frame) {
            const float phase = Phase(frame, kFrames);
            // A fresh canvas per frame, so nothing carries over from the frame before.
            art::Canvas canvas(kItemSize, kItemSize);
            // The order matters: the symbol is painted over the token's face, and the finish goes
            // over both.
            PaintTokenBase(canvas, series.style, phase);
            series.symbol(canvas, phase);
            PaintTokenFinish(canvas, series.style, phase);
            AddKeyedFrame(package, FrameName(series.stem, frame), canvas, series.sheet);
        }
    }
}

}  // namespace datagen::items
