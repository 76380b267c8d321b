#include "pcserver/NewQuillcastManager.h"

#include <stdexcept>

#include "platform/core/ThreadPool.h"
#include "platform/net/HttpClient.h"

namespace RidizuZO {

std::future<std::string> NewQuillcastManager::FetchNodeInfoSync(std::string url, std::string request) {
    return ThreadPool::Shared().Run([url = std::move(url), request = std::move(request)] {
        HttpRequest question{.url = url, .body = request};
        if (!request.empty()) {
            question.method = "POST";
            question.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        }
        HttpResponse reply = HttpClient(std::chrono::seconds(15)).Send(std::move(question));
        if (!reply.IsSuccess()) throw std::runtime_error(reply.error);
        return std::move(reply.body);
    });
}

Job<std::shared_ptr<YoutubeVideoFileInfo>> NewQuillcastManager::GetDetailYoutubeInfoAsync(std::string /*address*/) {
    co_await CM::NextStep();
    throw std::runtime_error("No PC server is connected");
}

}  // namespace RidizuZO
