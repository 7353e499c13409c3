// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Notices.h"

#include <QMutex>
#include <QSet>

#include <cstdio>

namespace vistamond::platform {

namespace {

// Delivers each notice once per key, to the sink that is set or else to the standard error. The
// one shared state holds the sink and the keys already told, both guarded by its mutex.
struct NoticeState {
    QMutex mutex;
    NoticeSink sink;
    QSet<QString> told;
};

NoticeState& state()
{
    static NoticeState notices;
    return notices;
}

} // namespace

void setNoticeSink(NoticeSink sink)
{
    NoticeState& notices = state();
    QMutexLocker locker(&notices.mutex);
    notices.sink = std::move(sink);
}

void noticeOnce(const QString& key, const QString& text)
{
    NoticeState& notices = state();
    NoticeSink sink;
    {
        QMutexLocker locker(&notices.mutex);
        if (notices.told.contains(key)) {
            return;
        }
        // Marked before delivery, so a second thread with the same key returns at once.
        notices.told.insert(key);
        // Copied so that the sink runs without the lock; a sink that calls back into these
        // functions would otherwise deadlock.
        sink = notices.sink;
    }
    if (sink) {
        sink(text);
    } else {
        std::fprintf(stderr, "vistamond: note: %s\n", text.toLocal8Bit().constData());
    }
}

} // namespace vistamond::platform
