// Telling the desktop that a job failed: a notification through the
// freedesktop notification service on the session bus. Where there is no
// session bus or no such service, nothing happens and nothing waits. The
// FailureNotifier seam lets a test hear the notices instead.
#pragma once

#include <QString>

namespace tobrin {

struct FailureNotice {
    QString summary; // "tobrin: job 3 failed"
    QString body; // the command line, then how the run ended
    bool operator==(const FailureNotice&) const = default;
};

class FailureNotifier {
public:
    virtual ~FailureNotifier() = default;
    virtual void notify(const FailureNotice& notice) = 0;
};

// Sends org.freedesktop.Notifications.Notify without waiting for its answer.
class DesktopNotifier final : public FailureNotifier {
public:
    void notify(const FailureNotice& notice) override;
};

} // namespace tobrin
