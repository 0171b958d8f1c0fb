#include "dialogs/OptionsDialog.h"
#include "catalog/engine/CatalogFile.h"
#include "state/AppState.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "support/TestServices.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarl;
using tarl::test::TempDir;
using tarl::test::TestServices;

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { state.settings.setPath(dir.file("tarl.ini")); }
    QString setting(const char* section, const char* key) {
        return services.profile.read(dir.file("tarl.ini"), section, key);
    }
    QString catalog(const char* name) {
        const QString file = dir.file(name);
        EXPECT_TRUE(CreateCatalog(file));
        return file;
    }
    QString script(const char* name) {
        const QString file = dir.write(name, "#!/bin/sh\n");
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
        return file;
    }

    TempDir dir;
    TestServices services;
    AppState state{services.services()};
};

TEST_F(OptionsDialogTest, OpensWithNoPageAndFillsABoxOnlyWhenItsPageIsChosen) {
    dir.write("tarl.ini", "[Database]\nPath=/music/tarl.mdb\n[Player]\nPath=/usr/bin/mpv\n");
    OptionsDialog o(state);
    EXPECT_EQ(o.windowTitle(), "Setup");
    ASSERT_EQ(o.pageList->count(), 2);
    EXPECT_EQ(o.pageList->item(0)->text(), "Data Base");
    EXPECT_EQ(o.pageList->item(1)->text(), "Player");
    for (QGroupBox* f : o.Fr)
        EXPECT_TRUE(f->isHidden());
    o.pageChosen(1);
    EXPECT_FALSE(o.Fr[1]->isHidden());
    EXPECT_TRUE(o.Fr[0]->isHidden());
    EXPECT_EQ(o.playerPathEdit->text(), "/usr/bin/mpv");
    EXPECT_EQ(o.catalogPathEdit->text(), "");
    o.pageChosen(0);
    EXPECT_TRUE(o.Fr[1]->isHidden());
    EXPECT_EQ(o.catalogPathEdit->text(), "/music/tarl.mdb");
}

TEST_F(OptionsDialogTest, APageShowsOnlyWhenChosenAndChoosingItAgainRefillsItsBox) {
    dir.write("tarl.ini", "[Database]\nPath=/music/tarl.mdb\n[Player]\nPath=/usr/bin/mpv\n");
    OptionsDialog o(state);
    o.show();
    o.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
    o.pageList->setFocus(); // the list takes a current entry with the focus: no choice yet
    QCoreApplication::processEvents();
    for (QGroupBox* f : o.Fr)
        EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(o.catalogPathEdit->text(), "");

    auto click = [&](int row) {
        QWidget* list = o.pageList->viewport();
        QTest::mouseClick(list, Qt::LeftButton, {},
                          o.pageList->visualItemRect(o.pageList->item(row)).center());
    };
    click(1);
    EXPECT_FALSE(o.Fr[1]->isHidden());
    EXPECT_EQ(o.playerPathEdit->text(), "/usr/bin/mpv");
    o.playerPathEdit->setText("typed");
    click(1);
    EXPECT_EQ(o.playerPathEdit->text(), "/usr/bin/mpv");
    // The keyboard chooses too.
    QTest::keyClick(o.pageList, Qt::Key_Up);
    EXPECT_FALSE(o.Fr[0]->isHidden());
    EXPECT_TRUE(o.Fr[1]->isHidden());
    EXPECT_EQ(o.catalogPathEdit->text(), "/music/tarl.mdb");
}

TEST_F(OptionsDialogTest, ApplyWithoutThePlayerPageEmptiesThePathInUseButNotTheFile) {
    dir.write("tarl.ini", "[Player]\nPath=/usr/bin/mpv\n");
    state.playerPath = "/usr/bin/mpv";
    services.ui.answers = {MsgAnswer::Cancel};
    OptionsDialog o(state);
    o.okClicked();
    EXPECT_EQ(state.playerPath, "");
    EXPECT_EQ(setting("Player", "Path"), "/usr/bin/mpv");
    ASSERT_EQ(services.ui.transcript.size(), 1u);
    EXPECT_EQ(services.ui.transcript[0].text, "Data Base changed");
    EXPECT_EQ(services.ui.transcript[0].title, "Ok for reload the new Data Base ");
    EXPECT_FALSE(o.catalogChanged());
}

TEST_F(OptionsDialogTest, ThePlayerChooserTakesOnlyAnExistingExecutable) {
    const QString player = script("player");
    const QString plain = dir.write("notes.txt", "x");
    OptionsDialog o(state);
    services.ui.files = {plain, dir.file("missing"), player};
    o.choosePlayerClicked();
    o.choosePlayerClicked();
    EXPECT_EQ(o.playerPathEdit->text(), "");
    o.choosePlayerClicked();
    EXPECT_EQ(o.playerPathEdit->text(), player);
    EXPECT_EQ(services.ui.transcript[0].title, "Select Winamp player");

    services.ui.answers = {MsgAnswer::Cancel};
    o.okClicked();
    EXPECT_EQ(setting("Player", "Path"), player);
    EXPECT_EQ(state.playerPath, player);
}

TEST_F(OptionsDialogTest, TheCatalogChooserTakesOnlyMdbNamesAndMakesNewOnesOnConfirmation) {
    const QString existing = catalog("old.mdb");
    OptionsDialog o(state);
    o.catalogPathEdit->setText("/keep.mdb");
    services.ui.files = {QString(), dir.file("x.MDB"), dir.file("new.mdb"), dir.file("new.mdb"),
                         existing};
    services.ui.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
    o.chooseCatalogClicked(); // cancelled
    o.chooseCatalogClicked(); // the ending is compared exactly
    EXPECT_EQ(o.catalogPathEdit->text(), "/keep.mdb");
    o.chooseCatalogClicked(); // a new name, creation declined
    EXPECT_EQ(o.catalogPathEdit->text(), "/keep.mdb");
    EXPECT_FALSE(QFileInfo::exists(dir.file("new.mdb")));
    o.chooseCatalogClicked(); // a new name, creation confirmed
    EXPECT_EQ(o.catalogPathEdit->text(), dir.file("new.mdb"));
    EXPECT_TRUE(QFileInfo::exists(dir.file("new.mdb")));
    o.chooseCatalogClicked(); // an existing catalog: no question
    EXPECT_EQ(o.catalogPathEdit->text(), existing);
    EXPECT_EQ(services.ui.transcript.size(), 7u);
}

TEST_F(OptionsDialogTest, ANewCatalogThatCannotBeMadeIsReported) {
    OptionsDialog o(state);
    services.ui.files = {dir.file("no/such/folder/x.mdb")};
    services.ui.answers = {MsgAnswer::Ok};
    o.chooseCatalogClicked();
    EXPECT_EQ(o.catalogPathEdit->text(), "");
    ASSERT_EQ(services.ui.transcript.size(), 3u);
    EXPECT_EQ(services.ui.transcript[2].icon, MsgIcon::Critical);
}

TEST_F(OptionsDialogTest, ApplyStoresTheCatalogAndReloadsOnlyOnOk) {
    const QString first = catalog("one.mdb");
    const QString second = catalog("two.mdb");
    ASSERT_TRUE(state.catalog.connection.open(first));
    OptionsDialog o(state);
    o.catalogPathEdit->setText(second);
    services.ui.answers = {MsgAnswer::Cancel};
    o.okClicked();
    EXPECT_EQ(setting("Database", "Path"), second); // stored for the next start
    EXPECT_EQ(state.catalog.connection.state(), 1); // but the open catalog stays
    EXPECT_FALSE(o.catalogChanged());

    // An import writing to the open catalog keeps it open; the box says when the new one opens.
    state.importRunning = true;
    services.ui.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    o.okClicked();
    EXPECT_EQ(state.catalog.connection.state(), 1);
    EXPECT_FALSE(o.catalogChanged());
    EXPECT_TRUE(services.ui.transcript.back().text.startsWith("An import is writing"));

    state.importRunning = false;
    services.ui.answers = {MsgAnswer::Ok};
    o.okClicked();
    EXPECT_EQ(state.catalog.connection.state(), 0);
    EXPECT_TRUE(o.catalogChanged()); // the caller runs its start-up again

    o.catalogPathEdit->setText("/music/list.txt"); // not a catalog name: not stored
    o.okClicked();
    EXPECT_EQ(setting("Database", "Path"), second);

    o.catalogPathEdit->setText(" postgresql://ann@nas:5432/music "); // a server's catalog, typed
    o.okClicked();
    EXPECT_EQ(setting("Database", "Path"), "postgresql://ann@nas:5432/music");
    o.catalogPathEdit->setText("postgresql://ann:secret@nas/music"); // a password is never stored
    o.okClicked();
    EXPECT_EQ(setting("Database", "Path"), "postgresql://ann@nas:5432/music");
    EXPECT_TRUE(services.ui.transcript.back().text.contains("holds a password"));
}

} // namespace
