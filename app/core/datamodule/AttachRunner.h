#pragma once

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
};
