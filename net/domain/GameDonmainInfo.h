#pragma once
// The domain-isolation table of a mini-game build, as the built-in resource
// "Domain" holds it (one JSON object; the field names are its keys).
#include <boost/describe.hpp>
#include <map>
#include <string>
#include <vector>

namespace GameFramework {

struct GameDonmainInfo {
    // The publishing entity and its privacy-policy domain.
    struct Publish {
        std::string keyword;
        std::string name;
        std::string domain;
        BOOST_DESCRIBE_CLASS(Publish, (), (keyword, name, domain), (), ())
    };
    struct Game {
        struct Domains {
            std::string biz;
            std::string domain;
            int port = 0;
            std::string protocol;
            BOOST_DESCRIBE_CLASS(Domains, (), (biz, domain, port, protocol), (), ())
        };
        std::string game_key;
        std::vector<Domains> domains;
        BOOST_DESCRIBE_CLASS(Game, (), (game_key, domains), (), ())
    };
    struct SdkDomain {
        std::string biz;
        std::string domain;
        std::string accelerate;
        std::string ip;
        BOOST_DESCRIBE_CLASS(SdkDomain, (), (biz, domain, accelerate, ip), (), ())
    };
    struct CDNDomain {
        std::string cdn_key;
        std::string domain;
        BOOST_DESCRIBE_CLASS(CDNDomain, (), (cdn_key, domain), (), ())
    };

    std::string group;
    Publish publish;
    std::vector<Game> game;
    std::map<std::string, SdkDomain> sdk;
    std::map<std::string, CDNDomain> cdn;

    // Writes the table to the engine log, one line per entry; the SDK domains only
    // when logLv is 0 or less.
    void Log(int logLv) const;

    BOOST_DESCRIBE_CLASS(GameDonmainInfo, (), (group, publish, game, sdk, cdn), (), ())
};

}  // namespace GameFramework
