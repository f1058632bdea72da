#include "services/alerts/media_alarm_player.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QTest>
#include <QUrl>

using namespace korvanta;

// The alarm the build makes and compiles in, played the way the program plays it. These machines
// may have no sound device: playing must then go on silently, never fail.
class MediaAlarmPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void theCompiledInAlarmIsASoundQtCanDecode() {
        const QString file = MediaAlarmPlayer::bundledSoundFile();
        QVERIFY2(QFileInfo::exists(file), "the build compiles audio/session_alarm.mp3 into the program");
        QMediaPlayer probe;
        probe.setSource(QUrl(QStringLiteral("qrc") + file));
        QTRY_VERIFY(probe.mediaStatus() == QMediaPlayer::LoadedMedia || probe.error() != QMediaPlayer::NoError);
        QCOMPARE(probe.error(), QMediaPlayer::NoError);
    }

    void ringingPlaysUntilStopped() {
        MediaAlarmPlayer player{MediaAlarmPlayer::bundledSoundFile()};
        player.playLooping();
        QTRY_VERIFY(player.isPlaying());
        player.playLooping(); // a second ring restarts rather than stacking
        QVERIFY(player.isPlaying());
        player.stop();
        QVERIFY(!player.isPlaying());
    }

    void aMissingSoundFileStaysSilent() {
        MediaAlarmPlayer player{QStringLiteral("/nonexistent/session_alarm.mp3")};
        player.playLooping();
        QVERIFY(!player.isPlaying());
        player.stop();
    }
};

QTEST_GUILESS_MAIN(MediaAlarmPlayerTest)
#include "media_alarm_player_test.moc"
