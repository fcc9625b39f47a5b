# Two entry points: `make run` (the main job) and `make test` (every test).
# SAN=1: ASan + UBSan (Debug, build-san). CLANG=1: clang++ instead of g++ (Debug,
# build-clang; with SAN=1, build-clang-san).
SAN ?= 0
CLANG ?= 0
JOBS ?= $(shell nproc)
ifeq ($(CLANG),1)
COMPILER_TAG := -clang
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER=clang++
endif
ifeq ($(SAN),1)
BUILD ?= build$(COMPILER_TAG)-san
CMAKE_FLAGS += -DGF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else ifeq ($(CLANG),1)
BUILD ?= build-clang
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
# The plain build also builds the benchmarks, and its tests run each once briefly.
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGF_BUILD_BENCH=ON
endif

.PHONY: setup configure build test run bench clean

setup:
	@bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	@$(BUILD)/app/vantor_puzzle $(ARGS)

# Builds build-bench (Release), runs every benchmark and ends with the table of
# ours beside its peers (tools/bench_table.py; BENCH_ARGS="--only ui_bench" etc.).
bench: setup
	@python3 tools/bench_table.py --jobs $(JOBS) $(BENCH_ARGS)

clean:
	rm -rf build build-san build-clang build-clang-san build-bench build-fuzz
