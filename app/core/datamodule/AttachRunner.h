#pragma once

#include <QString>

#include <functional>

// How the program attaches its databases (db::Attachment's attach runner,
// set at start): on the GUI thread the engine's call runs on a worker while
// the windows keep painting, and a busy box "正在连接数据库，请稍候……" blocks
// other input when it takes longer than half a second. Elsewhere (a worker, no
// windows) the call runs at once.
class AttachRunner
{
public:
    static void run(const std::function<void()> &call);

    // Tells the busy box what the work does now: its text, and how much of
    // the whole is done (a total of 0 shows a bar that only moves). May be
    // called from the worker.
    using Report = std::function<void(const QString &text, int done, int total)>;
    // Runs other long database work the way run() runs an attach: on a
    // worker, the windows painting, no input taken, under a busy box with
    // the caption and the text, then what the work reports. Elsewhere the
    // work runs at once and its reports go nowhere.
    static void runWithProgress(const QString &caption, const QString &text,
                                const std::function<void(const Report &report)> &work);
};
