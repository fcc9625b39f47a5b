// The task pool with scripted agents that write what the pool asks of them into
// one shared journal: the order of waiting tasks, starting and collecting in one
// update, each answer of Start, the idle rule, pausing, removals and the reports.
#include "net/pool/TaskPool.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace TaskPoolTests {

using namespace GameFramework;

// A task whose serial id is chosen by the test, which allows two tasks with the same id. It counts
// its Clear calls, so a test can see that the pool lets go of a task exactly once or not at all.
class NamedTask : public TaskBase {
public:
    NamedTask(std::string name, int32_t serialId, int32_t priority) : name(std::move(name)) {
        InitTask(serialId, priority, nullptr);
    }
    std::optional<std::string> Description() const override { return name; }
    // The name is left untouched, so a task can still be identified after the pool has cleared it.
    void Clear() override {
        TaskBase::Clear();
        ++clears;
    }
    std::string name;
    int clears = 0;
};

using Journal = std::vector<std::string>;

class ScriptedAgent : public IPoolAgent<NamedTask> {
public:
    ScriptedAgent(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    float FreeWaitTimes() const override { return free_; }
    void SetFreeWaitTimes(float s) override { free_ = s; }
    std::shared_ptr<NamedTask> Task() const override { return task_; }
    void Initialize() override { journal_.push_back(name_ + " init"); }
    // Takes hold of the task whatever it answers. With an answer other than CanResume the pool
    // must therefore call Reset, or the agent would go on holding the task. The answers are used
    // up front to back, and CanResume is the default once they run out.
    StartTaskStatus Start(std::shared_ptr<NamedTask> task) override {
        journal_.push_back(name_ + " start " + task->name);
        task_ = task;
        StartTaskStatus answer = StartTaskStatus::CanResume;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        return answer;
    }
    // Reads the task without a check, so it may only be called between Start and Reset. A pool
    // that updated a free agent would break here.
    void Update(float, float) override { journal_.push_back(name_ + " update " + task_->name); }
    void Reset() override {
        journal_.push_back(name_ + " reset");
        task_.reset();
    }
    void Shutdown() override { journal_.push_back(name_ + " shutdown"); }

    std::deque<StartTaskStatus> answers;

private:
    std::string name_;
    Journal& journal_;
    std::shared_ptr<NamedTask> task_;
    float free_ = 0;
};

class TaskPoolTest : public ::testing::Test {
protected:
    // Returns the agent with its own type, so a test can set its answers after the pool has it.
    // Adding an agent also writes an init entry, which is why many tests call Take before the
    // first update.
    std::shared_ptr<ScriptedAgent> AddAgent(const std::string& name) {
        auto agent = std::make_shared<ScriptedAgent>(name, journal);
        pool.AddAgent(agent);
        return agent;
    }
    // Ids count up from 1 in the order of adding, across all tasks of one test.
    std::shared_ptr<NamedTask> AddTask(const std::string& name, int32_t priority) {
        auto task = std::make_shared<NamedTask>(name, ++serial, priority);
        pool.AddTask(task);
        return task;
    }
    std::vector<std::string> Waiting() const {
        std::vector<std::string> out;
        for (const auto& w : pool.WaitingTasks()) out.push_back(w.task->name);
        return out;
    }
    static std::vector<std::string> Names(const GameFrameworkLinkedList<TaskPool<NamedTask>::Agent>& agents) {
        std::vector<std::string> out;
        for (const auto& a : agents) out.push_back(static_cast<ScriptedAgent*>(a.get())->Task() ? "busy" : "idle");
        return out;
    }
    // Hands over the journal and leaves an empty one behind, so each check sees only what happened
    // since the previous Take.
    Journal Take() { return std::exchange(journal, {}); }

    TaskPool<NamedTask> pool;
    Journal journal;
    int32_t serial = 0;
};

TEST_F(TaskPoolTest, WaitingTasksGoByPriorityThenByArrival) {
    struct Case {
        std::vector<std::pair<std::string, int32_t>> added;
        std::vector<std::string> order;
    };
    // Higher numbers come first and equal ones keep their order of arrival. In the first row d5
    // passes a0 and c0 but stays behind b5. The last row shows that negative priorities sort below
    // the others by the same rule.
    const std::vector<Case> cases = {
        {{{"a0", 0}, {"b5", 5}, {"c0", 0}, {"d5", 5}}, {"b5", "d5", "a0", "c0"}},
        {{{"a1", 1}, {"b2", 2}, {"c3", 3}}, {"c3", "b2", "a1"}},
        {{{"a-1", -1}, {"b7", 7}, {"c-1", -1}, {"d3", 3}, {"e7", 7}}, {"b7", "e7", "d3", "a-1", "c-1"}},
    };
    for (const Case& c : cases) {
        TaskPool<NamedTask> fresh;
        for (const auto& [name, priority] : c.added) fresh.AddTask(std::make_shared<NamedTask>(name, ++serial, priority));
        std::vector<std::string> order;
        for (const auto& w : fresh.WaitingTasks()) order.push_back(w.task->name);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(TaskPoolTest, AChangedPriorityGoesBehindThatPriorityTheSameKeepsItsPlace) {
    struct Case {
        std::string task;
        int32_t priority;
        std::vector<std::string> order;
    };
    // From the order a5 b5 c3 d3 e0.
    const std::vector<Case> cases = {
        {"b5", 5, {"a5", "b5", "c3", "d3", "e0"}},  // the same priority: nothing moves
        {"a5", 5, {"a5", "b5", "c3", "d3", "e0"}},
        {"a5", 3, {"b5", "c3", "d3", "a5", "e0"}},  // behind every waiting 3
        {"e0", 5, {"a5", "b5", "e0", "c3", "d3"}},
        {"c3", 9, {"c3", "a5", "b5", "d3", "e0"}},
        {"d3", -2, {"a5", "b5", "c3", "e0", "d3"}},
        {"nobody", 7, {"a5", "b5", "c3", "d3", "e0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task + " to " + std::to_string(c.priority));
        TaskPool<NamedTask> fresh;
        int32_t id = 0;
        // Stays -1 for the name nobody, an id that no task in this pool has, so the call must
        // leave the order alone.
        int32_t target = -1;
        for (const auto& [name, priority] : std::vector<std::pair<std::string, int32_t>>{
                 {"a5", 5}, {"b5", 5}, {"c3", 3}, {"d3", 3}, {"e0", 0}}) {
            fresh.AddTask(std::make_shared<NamedTask>(name, ++id, priority));
            if (name == c.task) target = id;
        }
        fresh.ChangeTaskPriority(target, c.priority);
        std::vector<std::string> order;
        for (const auto& w : fresh.WaitingTasks()) order.push_back(w.task->name);
        EXPECT_EQ(order, c.order);
        // A task queued afterwards still finds its place by the priorities as they stand.
        fresh.AddTask(std::make_shared<NamedTask>("late3", ++id, 3));
        order.clear();
        int32_t last3 = -1;
        int32_t index = 0;
        for (const auto& w : fresh.WaitingTasks()) {
            // The order is descending, so the last task with priority 3 or more marks the end of
            // the threes, and that is where the new arrival belongs. After d3 drops to -2 the
            // order is a5 b5 c3 late3 e0 d3, with late3 at index 3. The new task itself has
            // priority 3, so last3 does not stay at -1.
            if (w.task->Priority() >= 3) last3 = index;
            order.push_back(w.task->name);
            ++index;
        }
        EXPECT_EQ(order[static_cast<size_t>(last3)], "late3");
    }
}

TEST_F(TaskPoolTest, ChangingThePriorityOfTheLastOfADoubleIdMovesThatOne) {
    auto first = std::make_shared<NamedTask>("first", 7, 1);
    auto second = std::make_shared<NamedTask>("second", 7, 1);
    pool.AddTask(first);
    pool.AddTask(second);
    // Both tasks have id 7. The one queued last is changed to 4 and so overtakes the first, which
    // keeps its priority of 1.
    pool.ChangeTaskPriority(7, 4);
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(second->Priority(), 4);
    EXPECT_EQ(first->Priority(), 1);
}

TEST_F(TaskPoolTest, ATaskCollectedFreesItsAgentForTheNextInTheSameUpdate) {
    AddAgent("A");
    auto one = AddTask("one", 0);
    auto two = AddTask("two", 0);
    Take();
    pool.Update(0.1f, 0.1f);
    // Only the start is recorded: an agent that gets its task in this update is not updated until
    // the next one.
    EXPECT_EQ(Take(), (Journal{"A start one"}));
    pool.Update(0.1f, 0.1f);
    EXPECT_EQ(Take(), (Journal{"A update one"}));
    one->SetDone(true);
    pool.Update(0.1f, 0.1f);
    // The finished task gets no further update. The walk over the working agents resets A first,
    // and the waiting tasks are offered afterwards, so two can start on A in the same call.
    EXPECT_EQ(Take(), (Journal{"A reset", "A start two"}));
    EXPECT_EQ(one->clears, 1);
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
    EXPECT_EQ(pool.WorkingAgentCount(), 1);
    // A task that ends during its agent's update is collected at the next one.
    two->SetDone(true);
    pool.Update(0.1f, 0.1f);
    EXPECT_EQ(Take(), (Journal{"A reset"}));
    EXPECT_EQ(pool.FreeAgentCount(), 1);
}

TEST_F(TaskPoolTest, EachAnswerOfStartPlacesTheAgentAndTheTask) {
    struct Case {
        StartTaskStatus answer;
        bool agentWorking;
        bool taskWaiting;
        int clears;
    };
    // Only CanResume keeps the agent at work. HasToWait frees the agent but leaves the task queued
    // and uncleared, so it can be offered again. Done and UnknownError have the same effect: the
    // agent is reset, and the task is cleared once and leaves the pool.
    const std::vector<Case> cases = {
        {StartTaskStatus::Done, false, false, 1},
        {StartTaskStatus::CanResume, true, false, 0},
        {StartTaskStatus::HasToWait, false, true, 0},
        {StartTaskStatus::UnknownError, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TaskPool<NamedTask> fresh;
        Journal j;
        auto agent = std::make_shared<ScriptedAgent>("A", j);
        agent->answers = {c.answer};
        fresh.AddAgent(agent);
        auto task = std::make_shared<NamedTask>("t", 1, 0);
        fresh.AddTask(task);
        fresh.Update(0.1f, 0.1f);
        EXPECT_EQ(fresh.WorkingAgentCount(), c.agentWorking ? 1 : 0);
        EXPECT_EQ(fresh.FreeAgentCount(), c.agentWorking ? 0 : 1);
        EXPECT_EQ(fresh.WaitingTaskCount(), c.taskWaiting ? 1 : 0);
        EXPECT_EQ(task->clears, c.clears);
        // The last entry tells whether the agent kept its task: it ends with the start if so, and
        // with a reset for the other three answers.
        EXPECT_EQ(j.back(), c.agentWorking ? "A start t" : "A reset");
    }
}

TEST_F(TaskPoolTest, AnAgentThatHasToWaitGoesToTheBackAndTheNextTaskGoesToTheNextAgent) {
    auto a = AddAgent("A");
    AddAgent("B");
    a->answers = {StartTaskStatus::HasToWait};
    AddTask("one", 0);
    AddTask("two", 0);
    Take();
    pool.Update(0.1f, 0.1f);
    // A is not offered anything more in this update after its refusal. The walk goes on to the
    // second task and gives it to B, although the first one is still waiting ahead of it.
    EXPECT_EQ(Take(), (Journal{"A start one", "A reset", "B start two"}));
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"one"}));
    ASSERT_EQ(pool.FreeAgentCount(), 1);
    EXPECT_EQ(pool.FreeAgents().First()->Value(), a);
    // Offered again at the next update, now taken.
    pool.Update(0.1f, 0.1f);
    // B, now a working agent, is updated before the waiting task is offered. A has used up its
    // scripted answer, so it accepts with the default.
    EXPECT_EQ(Take(), (Journal{"B update two", "A start one"}));
}

TEST_F(TaskPoolTest, AFreeAgentIsShutDownWhenItsFreeTimeReaches300Seconds) {
    struct Case {
        std::vector<float> steps;
        bool shutDown;
    };
    // The limit itself counts as reached. The steps are fractions that a float holds exactly, so
    // 299.75 and 0.25 make exactly 300, and 100, 100 and 99.5 stay at 299.5.
    const std::vector<Case> cases = {
        {{100, 100, 99.5f}, false},
        {{100, 100, 100}, true},  // exactly 300
        {{299.75f, 0.25f}, true},
        {{300.5f}, true},
    };
    for (const Case& c : cases) {
        TaskPool<NamedTask> fresh;
        Journal j;
        fresh.AddAgent(std::make_shared<ScriptedAgent>("A", j));
        // The seconds are passed as the first argument and the second stays 0, so the free time
        // must follow the first.
        for (float s : c.steps) fresh.Update(s, 0);
        EXPECT_EQ(fresh.FreeAgentCount(), c.shutDown ? 0 : 1);
        EXPECT_EQ(j.back(), c.shutDown ? "A shutdown" : "A init");
    }
    // The free time counts from the moment the agent came back.
    auto agent = AddAgent("A");
    pool.Update(200, 0);
    auto task = AddTask("t", 0);
    pool.Update(0, 0);
    task->SetDone(true);
    // The agent had already been free for 200 s before it got the task. Had that been kept, this
    // step would bring it to 350 and shut it down. Instead it starts from 0 and reads 150, then
    // 299, and reaches 300 with the last step.
    pool.Update(150, 0);  // collected, then 150 s free
    EXPECT_EQ(agent->FreeWaitTimes(), 150);
    pool.Update(149, 0);
    EXPECT_EQ(pool.FreeAgentCount(), 1);
    pool.Update(1, 0);
    EXPECT_EQ(pool.FreeAgentCount(), 0);
}

TEST_F(TaskPoolTest, APausedPoolChangesNothing) {
    auto agent = AddAgent("A");
    auto task = AddTask("t", 0);
    pool.SetPaused(true);
    Take();
    // Four steps of 100 s would exceed the 300 s limit, yet the free time stays 0 and the task is
    // not started.
    for (int i = 0; i < 4; ++i) pool.Update(100, 100);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(agent->FreeWaitTimes(), 0);
    EXPECT_EQ(pool.WaitingTaskCount(), 1);
    pool.SetPaused(false);
    pool.Update(0.1f, 0.1f);
    EXPECT_EQ(Take(), (Journal{"A start t"}));
}

TEST_F(TaskPoolTest, RemovingWaitingWorkingAndUnknownTasks) {
    AddAgent("A");
    auto working = AddTask("working", 5);
    auto waiting = AddTask("waiting", 0);
    auto later = AddTask("later", 0);
    // The single agent takes the task with priority 5, which leaves the other two waiting. The
    // removals below thus meet one task of each kind.
    pool.Update(0.1f, 0.1f);
    Take();
    EXPECT_TRUE(pool.HaveDownTask(working->SerialId()));
    EXPECT_TRUE(pool.HaveDownTask(waiting->SerialId()));
    EXPECT_FALSE(pool.HaveDownTask(99));
    EXPECT_FALSE(pool.RemoveTask(99));

    EXPECT_TRUE(pool.RemoveTask(waiting->SerialId()));
    EXPECT_EQ(waiting->clears, 1);
    // Removing a task that is still queued involves no agent, so the journal stays empty.
    EXPECT_TRUE(Take().empty());
    // Read before the removal, because removing a task also clears it.
    const int32_t workingId = working->SerialId();
    EXPECT_TRUE(pool.RemoveTask(workingId));
    EXPECT_EQ(Take(), (Journal{"A reset"}));  // the agent only resets
    EXPECT_EQ(working->clears, 1);
    EXPECT_FALSE(pool.HaveDownTask(workingId));
    EXPECT_EQ(pool.FreeAgentCount(), 1);
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"later"}));

    pool.Update(0.1f, 0.1f);
    AddTask("more", 0);
    // Here later is running on A and more is still queued, so a single call has to cover both
    // kinds.
    pool.RemoveAllTasks();
    EXPECT_EQ(Take(), (Journal{"A start later", "A reset"}));
    EXPECT_EQ(later->clears, 1);
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
    EXPECT_EQ(pool.WorkingAgentCount(), 0);
    EXPECT_EQ(pool.FreeAgentCount(), 1);
    // Queuing still sorts after everything went.
    AddTask("x1", 1);
    AddTask("y2", 2);
    // Priority order must hold from an empty queue too: nothing remembered about the removed tasks
    // may affect where new ones go.
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"y2", "x1"}));
}

TEST_F(TaskPoolTest, InfosListWorkingThenWaitingTasks) {
    AddAgent("A");
    AddAgent("B");
    auto first = AddTask("first", 3);
    AddTask("second", 2);
    AddTask("third", 1);
    pool.Update(0.1f, 0.1f);
    // Marked after the update and not yet collected, so its agent still holds it. The report must
    // show it as Done among the working tasks.
    first->SetDone(true);
    const auto infos = pool.GetAllTaskInfos();
    ASSERT_EQ(infos.size(), 3u);
    const std::vector<std::tuple<std::string, int32_t, TaskStatus>> expected = {
        {"first", 3, TaskStatus::Done}, {"second", 2, TaskStatus::Doing}, {"third", 1, TaskStatus::Todo}};
    for (size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].Description(), std::get<0>(expected[i]));
        EXPECT_EQ(infos[i].Priority(), std::get<1>(expected[i]));
        EXPECT_EQ(infos[i].Status(), std::get<2>(expected[i]));
        // The ids match the positions because the tasks were added in falling priority, starting
        // at 1. With two agents, the third task is the one still waiting.
        EXPECT_EQ(infos[i].SerialId(), static_cast<int32_t>(i + 1));
    }
}

TEST_F(TaskPoolTest, ShutdownShutsEveryAgentDown) {
    AddAgent("A");
    AddAgent("B");
    auto t = AddTask("t", 0);
    AddTask("u", 0);
    AddTask("v", 0);
    pool.Update(0.1f, 0.1f);
    Take();
    pool.Shutdown();
    // Tasks are let go before agents are shut down: both busy agents are reset first, and only
    // then does each one shut down. The third task never started and leaves no entry.
    EXPECT_EQ(Take(), (Journal{"A reset", "B reset", "A shutdown", "B shutdown"}));
    EXPECT_EQ(pool.TotalAgentCount(), 0);
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
    EXPECT_EQ(t->clears, 1);
}

TEST_F(TaskPoolTest, ANullAgentIsRefused) {
    try {
        pool.AddAgent(nullptr);
        // Reached only if the null agent is accepted. FAIL returns from the test, so the checks
        // after the block are then skipped.
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Task agent is invalid.");
    }
    EXPECT_EQ(pool.TotalAgentCount(), 0);
    EXPECT_EQ(pool.Capacity(), 20);
}

// An agent whose update removes the task of the agent after it: the walk stops
// there and the next update carries on; nothing is touched twice.
class RemovingAgent : public ScriptedAgent {
public:
    RemovingAgent(Journal& j, TaskPool<NamedTask>& pool) : ScriptedAgent("R", j), pool_(pool) {}
    void Update(float e, float r) override {
        ScriptedAgent::Update(e, r);
        // The victim is set to 0 before RemoveTask runs, so the removal happens once and not at
        // each later update. Zero can mean no victim because the fixture's ids start at 1.
        if (victim) pool_.RemoveTask(std::exchange(victim, 0));
    }
    int32_t victim = 0;

private:
    TaskPool<NamedTask>& pool_;
};

TEST_F(TaskPoolTest, AnAgentMayRemoveAnotherTaskDuringTheWalk) {
    auto remover = std::make_shared<RemovingAgent>(journal, pool);
    pool.AddAgent(remover);
    AddAgent("B");
    AddAgent("C");
    AddTask("r", 0);
    auto b = AddTask("b", 0);
    AddTask("c", 0);
    // Starts r, b and c on R, B and C in that order, so B stands right behind the remover in the
    // walk.
    pool.Update(0.1f, 0.1f);
    Take();
    remover->victim = b->SerialId();
    pool.Update(0.1f, 0.1f);
    // B is reset from inside R's update and must not be updated afterwards. C gets no update in
    // this round either and has its turn in the next one.
    EXPECT_EQ(Take(), (Journal{"R update r", "B reset"}));
    pool.Update(0.1f, 0.1f);
    EXPECT_EQ(Take(), (Journal{"R update r", "C update c"}));
    EXPECT_EQ(pool.WorkingAgentCount(), 2);
    EXPECT_EQ(pool.FreeAgentCount(), 1);
}

}  // namespace TaskPoolTests
