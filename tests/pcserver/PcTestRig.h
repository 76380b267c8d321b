/*
 * Gives tests of the PC server a fixture that runs the coroutine manager around each test and
 * turns a listing job into a plain value. Run starts the job and waits for its handle, and Records
 * then unwraps the Outcome.
 */
#pragma once

#include <gmock/gmock.h>

#include "foundation/jobs/CoroutineManager.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/PcPeer.h"
#include "pcserver/PcServerRecords.h"
#include "support/TestLibrary.h"

namespace RidizuZO {

/// A library, the worker that runs jobs, and a way to wait for a browse.
class PcTest : public testing::Test {
protected:
    // The library member is built before this body and destroyed after the destructor's, so it
    // exists from Initial to Final.
    PcTest() { CoroutineManager::Initial(); }
    ~PcTest() override { CoroutineManager::Final(); }

    struct Outcome {
        std::optional<PcListing> listing;
        std::string failure;  ///< Empty when it succeeded.
    };

    static Outcome Run(Job<PcListing> job) {
        // The callbacks share ownership, so one that runs after the wait has given up still writes
        // to a live object.
        auto outcome = std::make_shared<Outcome>();
        const Handle handle = CoroutineManager::StartCoroutine(
            std::move(job), {.onSucceed = [outcome](PcListing listing) { outcome->listing = std::move(listing); },
                             .onException =
                                 [outcome](const std::exception& error) {
                                     // An exception without a message becomes "failed", since an
                                     // empty string means success.
                                     outcome->failure = error.what()[0] ? error.what() : "failed";
                                 },
                             .priority = CoroutinePriority::Browse});
        EXPECT_TRUE(test::Eventually([&] { return handle.IsDone(); }));
        return *outcome;
    }

    static std::shared_ptr<QuillcastDeviceInfo> Device(const std::string& ip) {
        auto device = std::make_shared<QuillcastDeviceInfo>();
        device->ip = ip;
        device->PathOrUrl = ip + "&&zorvix&&dir_node&&";
        device->SetFileName("PC");
        return device;
    }

    /// The records of a listing that succeeded.
    static RecordList Records(const Outcome& outcome) {
        EXPECT_EQ(outcome.failure, "");
        if (!outcome.listing || !outcome.listing->records) return {};
        return *outcome.listing->records;
    }

    test::TestLibrary library;
};

}  // namespace RidizuZO
