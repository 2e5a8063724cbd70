// The GAMES screen's statistics button: with unsent results it offers to send them, otherwise (or
// when the player declines) it opens the statistics page, naming the saved game once some of its
// results were sent.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/fake/fake_web.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "tests/app/stats_fixture.h"
#include "tests/support/block_font.h"
#include "game/world/text_names.h"

namespace {

constexpr const char* kPage = "https://stats.test/stats.asp";
constexpr const char* kGuidQuery = "Action=LoginSubmit&GameGUID=%7B01234567%2D89AB%2DCDEF%2D0A00%2D000000000000%7D&";

class StatsButtonTest : public stats_test::StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        SetStatsHost("stats.test");
        gameState.effectsVolume = 0;
        web_.SetResponder(
            [](const std::string&, std::string*, const std::atomic<bool>*) { return sys::DownloadStatus::Ok; });
    }
    void TearDown() override {
        app.suspendRequested = 0;
        StatsTest::TearDown();
    }
    sys::FakeWeb web_;
    sys::ScopedService<sys::Web> installedWeb_{web_};
    sys::FakeMessageBoxes boxes_;
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
};

TEST_F(StatsButtonTest, OffersToSendOrOpensThePage) {
    struct Case {
        const char* submitted;  // the records' submitted bytes before the tap ("" for none)
        sys::Answer answer;
        uint32_t buttons;    // of the question asked: YES/NO to send, OK/Cancel to open the page
        size_t uploads;      // requests sent
        std::string opened;  // the page opened, "" for none
    } cases[] = {
        {"00", sys::Answer::Yes, sys::mb::YesNo, 3, ""},
        {"10", sys::Answer::No, sys::mb::YesNo, 0, std::string(kPage) + "?" + kGuidQuery + "pid=qzp"},
        {"00", sys::Answer::No, sys::mb::YesNo, 0, std::string(kPage) + "?pid=qzp"},
        {"11", sys::Answer::Cancel, sys::mb::OkCancel, 0, ""},
        {"11", sys::Answer::Ok, sys::mb::OkCancel, 0, std::string(kPage) + "?" + kGuidQuery + "pid=qzp"},
        {"", sys::Answer::Ok, sys::mb::OkCancel, 0, std::string(kPage) + "?pid=qzp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.submitted) + " " + std::to_string(static_cast<int>(c.answer)));
        Entry().records.Free();
        AddPlayedLevels(static_cast<int>(std::string(c.submitted).size()));
        for (int i = 0; c.submitted[i] != 0; ++i)
            Entry().records[i].submitted = static_cast<uint8_t>(c.submitted[i] - '0');
        sys::FakeWeb web;
        web.SetResponder(
            [](const std::string&, std::string*, const std::atomic<bool>*) { return sys::DownloadStatus::Ok; });
        sys::ScopedService<sys::Web> installed(web);
        boxes_.shown.clear();
        boxes_.answers.push_back(c.answer);

        app.OnStatsButton();
        ASSERT_TRUE(WaitForUpload());
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].style & sys::mb::ButtonMask, c.buttons);
        EXPECT_EQ(web.Requested().size(), c.uploads);
        EXPECT_EQ(web.Opened(), c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
        EXPECT_EQ(app.suspendRequested != 0, !c.opened.empty()) << "the game steps back for the browser";
        app.suspendRequested = 0;
        ApplyStatsUploadResults();
    }
}

// Without a statistics server neither the upload nor the page can go anywhere, so nothing is
// asked first (a question about results "sent" or a page to open would promise what cannot
// happen): whatever the records hold, one popup on the GAMES screen says that no server is set and
// where it is set, and nothing is sent or opened.
TEST_F(StatsButtonTest, WithoutAServerOnlyTheNoticeComes) {
    SetStatsHost("");
    BitmapFont font;
    test_font::PaintBlockFont(font);
    Image skin, screen;
    skin.Create(30, 30);
    skin.Fill(0x8410);
    ASSERT_TRUE(popups.SetSkin(&font, &skin, &skin, nullptr, nullptr, 40, 300, 4, nullptr));
    app.mode = AppMode::GamesScreen;
    for (const char* submitted : {"00", "10", "11", ""}) {
        SCOPED_TRACE(std::string("submitted ") + submitted);
        Entry().records.Free();
        AddPlayedLevels(static_cast<int>(std::string(submitted).size()));
        for (int i = 0; submitted[i] != 0; ++i) Entry().records[i].submitted = static_cast<uint8_t>(submitted[i] - '0');
        popups.Clear();
        boxes_.shown.clear();
        boxes_.answers.push_back(sys::Answer::Yes);
        app.OnStatsButton();
        ASSERT_TRUE(WaitForUpload());
        EXPECT_TRUE(boxes_.shown.empty()) << "no question before the notice";
        boxes_.answers.clear();
        ASSERT_EQ(popups.GetCount(), 1);
        EXPECT_STREQ(popups.GetMessage(0)->text.c_str(), languageTable.GetText(Text::NoStatsServer));
        EXPECT_TRUE(web_.Requested().empty());
        EXPECT_TRUE(web_.Opened().empty());
        EXPECT_EQ(app.suspendRequested, 0u);
    }
    popups.Reset();
    app.mode = AppMode::Startup;
}

}  // namespace
