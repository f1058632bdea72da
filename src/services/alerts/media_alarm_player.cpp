/*
 * Plays an alarm sound in an endless loop through Qt Multimedia. The player and its audio output
 * are created on the first playLooping that finds the sound file, then reused, so the other
 * methods have to allow for a missing player.
 */
#include "services/alerts/media_alarm_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace korvanta {
namespace {

// The media framework reads a compiled-in resource only by its "qrc:" address.
QUrl sourceOf(const QString& soundFile) {
    // A path such as ":/audio/a.mp3" becomes "qrc:/audio/a.mp3"; other paths are taken as local
    // files.
    if (soundFile.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + soundFile);
    return QUrl::fromLocalFile(soundFile);
}

} // namespace

MediaAlarmPlayer::MediaAlarmPlayer(QString soundFile) : m_soundFile(std::move(soundFile)) {}

MediaAlarmPlayer::~MediaAlarmPlayer() {
    if (m_player)
        m_player->stop();
}

QString MediaAlarmPlayer::bundledSoundFile() {
    return QStringLiteral(":/audio/session_alarm.mp3");
}

bool MediaAlarmPlayer::hasAudioOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

void MediaAlarmPlayer::playLooping() {
    if (!QFileInfo::exists(m_soundFile))
        return;
    if (!m_player) {
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        // The player does not take ownership of the output, so m_output has to be kept alongside
        // it.
        m_player->setAudioOutput(m_output.get());
        m_player->setSource(sourceOf(m_soundFile));
    }
    // Stopping and rewinding first makes a call during playback start the sound again from the
    // beginning.
    m_player->stop();
    m_player->setLoops(QMediaPlayer::Infinite);
    m_player->setPosition(0);
    m_player->play();
}

void MediaAlarmPlayer::stop() {
    // There is no player before the first successful start, and stopping is then a no-op.
    if (m_player)
        m_player->stop();
}

bool MediaAlarmPlayer::isPlaying() const {
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

} // namespace korvanta
