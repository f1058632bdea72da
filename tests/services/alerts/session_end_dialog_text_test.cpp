/*
 * Checks the texts that sessionEndDialogText builds from a leg's JSON and a 24-hour flag,
 * including the fallback device name.
 */
#include "services/alerts/session_end_dialog_text.h"
#include "support/local_zone.h"

#include <QTest>

using namespace korvanta;

class SessionEndDialogTextTest : public QObject {
    Q_OBJECT

private slots:
    void theEndIsShownInLocalTimeWithArabicDigitsInTheChosenFormat() {
        // This POSIX zone is two hours ahead of UTC, so the stored 18:05 reads 20:05, or 08:05 in
        // the evening on the 12-hour clock. It must be in force before the texts are built.
        test::LocalZone zone("EET-2");
        const Json leg = {{"id", "l"}, {"deviceName", "PS5 ١"}, {"end", "2026-03-05T18:05:00.000Z"}};
        const SessionEndDialogText twelve = sessionEndDialogText(leg, false);
        QCOMPARE(twelve.title, QStringLiteral("انتهى وقت الجلسة"));
        QCOMPARE(twelve.deviceName, QStringLiteral("PS5 ١"));
        QCOMPARE(twelve.message,
                 QStringLiteral("انتهت الجلسة الساعة ٠٨:٠٥ م\nراجع الجهاز لإنهاء الجلسة أو تمديد الوقت."));
        QCOMPARE(twelve.button, QStringLiteral("تم، فهمت"));
        QVERIFY(sessionEndDialogText(leg, true).message.startsWith(QStringLiteral("انتهت الجلسة الساعة ٢٠:٠٥\n")));
    }

    void aLegWithoutADeviceNameIsTheDevice() {
        QCOMPARE(sessionEndDialogText({{"end", "2026-03-05T18:05:00.000Z"}}, true).deviceName,
                 QStringLiteral("الجهاز"));
        // An empty name counts as a missing one, and a leg without an end still yields its texts.
        QCOMPARE(sessionEndDialogText({{"deviceName", ""}}, true).deviceName, QStringLiteral("الجهاز"));
    }
};

QTEST_GUILESS_MAIN(SessionEndDialogTextTest)
#include "session_end_dialog_text_test.moc"
