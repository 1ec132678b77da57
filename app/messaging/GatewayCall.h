#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <future>

// Runs a call of the SMS gateway library on a worker thread and waits for
// it, keeping the windows painted meanwhile: a gateway that does not answer
// makes the caller wait (each call is bounded by the library), not the
// screen freeze. By default user input waits until the call returns, so the
// window behaves as if the call were made on its own thread; posted messages
// (an SMS arrival) are handled meanwhile. A caller that shows a modal
// progress window passes QEventLoop::AllEvents so that its cancel button
// answers. The library runs its calls one at a time.
template<typename F>
auto GatewayCall(F call, QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents)
{
    auto result = std::async(std::launch::async, std::move(call));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(flags, 20);
    return result.get();
}
