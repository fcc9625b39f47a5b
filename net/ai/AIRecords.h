#pragma once
// The chat-completion records: the request body and the service's reply (the
// field names are the JSON keys).
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace GameFramework {

struct AIPostData {
    struct MessagesData {
        std::string role;
        std::string content;
        BOOST_DESCRIBE_CLASS(MessagesData, (), (role, content), (), ())
    };
    std::vector<MessagesData> messages;
    BOOST_DESCRIBE_CLASS(AIPostData, (), (messages), (), ())
};

struct AIRespondData {
    struct Message {
        std::string role;
        std::string content;
        BOOST_DESCRIBE_CLASS(Message, (), (role, content), (), ())
    };
    struct CompletionChoice {
        int index = 0;
        std::string finish_reason;
        Message message;
        BOOST_DESCRIBE_CLASS(CompletionChoice, (), (index, finish_reason, message), (), ())
    };
    struct Usage {
        int completion_tokens = 0;
        int prompt_tokens = 0;
        int total_tokens = 0;
        BOOST_DESCRIBE_CLASS(Usage, (), (completion_tokens, prompt_tokens, total_tokens), (), ())
    };
    std::string id;
    std::string object;
    int64_t created = 0;
    std::string model;
    std::vector<CompletionChoice> choices;
    Usage usage;
    BOOST_DESCRIBE_CLASS(AIRespondData, (), (id, object, created, model, choices, usage), (), ())
};

}  // namespace GameFramework
