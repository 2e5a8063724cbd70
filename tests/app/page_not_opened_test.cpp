// A page the desktop cannot open (no opener, or one that fails) is not lost in silence: a box tells
// the player where it lies, the help page by its full path, the statistics page and the Tell a
// friend preview by their web addresses. A page that opens shows no box.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/page_not_opened.h"
#include "app/tell_a_friend.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/fake/fake_web.h"
#include "engine/system/form_dialog.h"
#include "engine/system/paths.h"
#include "engine/ui/language_table.h"
#include "game/world/text_names.h"
#include "tests/app/stats_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWebKey = "Software\\Brevant Graphics\\Web";

class PageNotOpenedTest : public stats_test::StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        SetStatsHost("stats.test");
        ASSERT_TRUE(registry_.WriteString(sys::RegistryRoot::LocalMachine, kWebKey, "WebHost", "maker.test"));
        gameState.effectsVolume = 0;
        // Every text is its number; the three that tell where a page lies add the place.
        languageTable = LanguageTable();
        for (int n = 0; n < Text::kCount; ++n) {
            const bool place =
                n == Text::HelpPageNotOpened || n == Text::StatsPageNotOpened || n == Text::TellAFriendPreviewNotOpened;
            languageTable.strings.Add(String(("T" + std::to_string(n) + (place ? " at %s" : "")).c_str()));
        }
        web_.SetResponder([](const std::string& url, std::string* body, const std::atomic<bool>*) {
            *body = url.find("tellafriend.txt") != std::string::npos ? "http://maker.test/taf.asp" : "";
            return sys::DownloadStatus::Ok;
        });
    }
    void TearDown() override {
        StopTellAFriend();
        TakeTellAFriendReport();  // no report is left for the frames of later tests
        sys::ClearFormAnswers();
        app.suspendRequested = 0;
        languageTable = LanguageTable();
        StatsTest::TearDown();
    }

    sys::FakeWeb web_;
    sys::ScopedService<sys::Web> installedWeb_{web_};
    sys::FakeMessageBoxes boxes_;
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
};

// The Tell a friend form answered Preview for Bob, then Cancel when it comes back.
void PreviewThenCancel() {
    sys::FormAnswer previewed;
    previewed.button = 1;
    previewed.values = {"", "", "Bob", "bob@example.org"};
    sys::QueueFormAnswer(previewed);
    sys::QueueFormAnswer(sys::FormAnswer{});
    EXPECT_EQ(ShowTellAFriendDialog(sys::kNoWindow, 0, "", ""), 2);
}

TEST_F(PageNotOpenedTest, TheBoxSaysWhereThePageLies) {
    const std::string help = sys::ProgramFolder() + "help.html";
    const std::string helpResolved = (fs::canonical(sys::ProgramFolder()) / "help.html").string();
    // Longer than a line of the box, which breaks it (line_breaking.h): the text keeps it whole.
    const std::string preview =
        "http://maker.test/taf.asp?tellafriend=true&product=0&toname=Bob&toemail=bob%40example%2Eorg&fromname="
        "&fromemail=&preview=true";
    const std::function<void()> pressHelp = [] { app.ShowHelp(); };
    const std::function<void()> tapStats = [this] {
        boxes_.answers.push_back(sys::Answer::Ok);  // nothing to send: the question before the page
        app.OnStatsButton();
    };
    // The form tells its preview itself, before it comes back.
    const std::function<void()> preview_ = [] {
        PreviewThenCancel();
        sys::ClearFormAnswers();
    };
    struct Case {
        const char* name;
        const std::function<void()>& act;
        bool helpFile;     // help.html lies in the program folder
        bool opens;        // the desktop opens what it is given
        std::string told;  // the box's text, "" for no box
        bool suspends;     // the game steps back for the page
    } cases[] = {
        {"help opened", pressHelp, true, true, "", true},
        {"help without an opener", pressHelp, true, false, "T602 at " + helpResolved, true},
        {"help page missing", pressHelp, false, true, "T602 at " + help, true},
        {"statistics page opened", tapStats, true, true, "", true},
        {"statistics page without an opener", tapStats, true, false, "T603 at https://stats.test/stats.asp?pid=qzp",
         true},
        {"preview opened", preview_, true, true, "", false},
        {"preview without an opener", preview_, true, false, "T604 at " + preview, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(help);
        if (c.helpFile) std::ofstream(help) << "<html></html>";
        web_.SetOpens(c.opens);
        boxes_.shown.clear();
        app.suspendRequested = 0;

        c.act();
        std::vector<std::string> told;
        for (const auto& box : boxes_.shown) {
            if (box.text.find(" at ") != std::string::npos) told.push_back(box.text);
        }
        EXPECT_EQ(told, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
        EXPECT_EQ(app.suspendRequested != 0, c.suspends);
        EXPECT_EQ(TakeTellAFriendReport(), TellAFriendReport::None) << "told once";
    }
}

// The form waits for its preview: a page the desktop could not open is told between the form that
// asked for it and the form that comes back, not after the player has closed the form.
TEST_F(PageNotOpenedTest, APreviewNotOpenedIsToldBeforeTheFormComesBack) {
    struct FormsAtEachBox : sys::FakeMessageBoxes {
        std::vector<size_t> formsShown;  // how many forms had been shown when each box came
        sys::Answer Show(sys::WindowId owner, const char* text, const char* caption, uint32_t style) override {
            formsShown.push_back(sys::AnsweredFormRequests().size());
            return FakeMessageBoxes::Show(owner, text, caption, style);
        }
    } boxes;
    sys::ScopedService<sys::MessageBoxes> installedBoxes(boxes);
    web_.SetOpens(false);
    PreviewThenCancel();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Note");
    EXPECT_EQ(boxes.shown[1].text.rfind("T604 at ", 0), 0u) << boxes.shown[1].text;
    EXPECT_EQ(boxes.formsShown, (std::vector<size_t>{1, 1}));
}

}  // namespace
