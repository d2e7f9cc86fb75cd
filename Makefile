# The user's entry: `make run` plays the demo game, `make test` runs every test headless.
# Both install what they need first (Debian packages, as root or through sudo).

DEBS := cmake g++ make pkg-config libgtest-dev libbenchmark-dev \
        libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev \
        libpng-dev libx11-dev fonts-dejavu-core xvfb xdotool imagemagick valgrind \
        timgm6mb-soundfont
FUZZ_DEBS := clang
# Only the benchmarks use these (a reference library, Lua 5.4 as the reference of the script
# language); the engine and the tests never need them.
BENCH_DEBS := libboost-graph-dev lua5.4
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps fuzz-deps bench-deps configure build run newgame test bench memcheck fuzz screenshots clean

deps:
	@missing=""; for p in $(DEBS); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

fuzz-deps:
	@dpkg -s $(FUZZ_DEBS) >/dev/null 2>&1 || { $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $(FUZZ_DEBS); }

bench-deps:
	@dpkg -s $(BENCH_DEBS) >/dev/null 2>&1 || { $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $(BENCH_DEBS); }

# The optimised build in $(BUILD), without the tests.
configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUV_TESTS=OFF

# Only what playing needs: the ruv executable and the demo's font (no benchmarks).
build: configure
	cmake --build $(BUILD) --target ruv demo_assets -j $(JOBS)

run: build
	cd demo && ../$(BUILD)/ruv

# A new game folder DIR that ruv plays (demo/newgame.sh): configuration, font, cursor arrow,
# scripts/game and a first script.
newgame: build
	@[ -n "$(DIR)" ] || { echo "usage: make newgame DIR=folder"; exit 2; }
	demo/newgame.sh "$(DIR)"
	@echo "play it: cd $(abspath $(DIR)) && $(abspath $(BUILD))/ruv"

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRUV_SANITIZE=ON -DRUV_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $$(( $(JOBS) * 2 )) --timeout 300

bench: bench-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $$b; done
	@echo "== the script language against Lua 5.4"; $(BUILD)/bench/lua_compare $(BUILD)/ruv
	@echo "== work growing tenfold, through ruv"; $(BUILD)/bench/growth_compare $(BUILD)/ruv
	@echo "== the demo idle"; $(BUILD)/bench/demo_idle $(BUILD)/ruv demo

# The README's pictures: the window tests save what they show under Xvfb into docs/.
screenshots: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRUV_SANITIZE=ON -DRUV_BENCH=OFF
	cmake --build $(TEST_BUILD) --target ruv e2e_DemoWindow_test e2e_ZorvWindow_test e2e_PathBuilderWindow_test -j $(JOBS)
	mkdir -p docs
	cd $(TEST_BUILD) && RUV_SCREENSHOT_DIR=$(CURDIR)/docs ctest -R 'DemoWindow|ZorvWindow|PathBuilderWindow' --output-on-failure

# The demo's self-running tour (every kind of scene object) under valgrind's memcheck, on the
# optimised build: any memory error or definite leak fails.
MEMCHECK_DEBS := valgrind
memcheck: build
	@dpkg -s $(MEMCHECK_DEBS) >/dev/null 2>&1 || { $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $(MEMCHECK_DEBS); }
	rm -rf $(BUILD)/memcheck-demo && cp -r demo $(BUILD)/memcheck-demo && touch $(BUILD)/memcheck-demo/autoplay
	cd $(BUILD)/memcheck-demo && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
	  --track-origins=yes ../ruv

# Every fuzz target (clang's libFuzzer with ASan and UBSan) for FUZZ_SECONDS each, one after
# the other; new inputs go to build-fuzz/corpus/<target>, findings to
# build-fuzz/findings/<target>/, each reported with the command that reproduces it.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= bank script xqbase config valuefile vector zrv soundbank walkgraph table menu itemlist sound picture
fuzz: deps fuzz-deps
	cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRUV_FUZZ=ON -DRUV_BENCH=OFF
	cmake --build build-fuzz --target $(addsuffix _fuzz,$(FUZZ_TARGETS)) -j $(JOBS)
	@found=0; for t in $(FUZZ_TARGETS); do \
	  rm -rf build-fuzz/findings/$$t; mkdir -p build-fuzz/corpus/$$t build-fuzz/findings/$$t; \
	  dict=""; [ -f tests/fuzz/$$t.dict ] && dict="-dict=tests/fuzz/$$t.dict"; \
	  echo "== $$t: $(FUZZ_SECONDS) s"; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	    build-fuzz/tests/fuzz/$${t}_fuzz \
	    build-fuzz/corpus/$$t tests/fuzz/corpus/$$t $$dict -max_total_time=$(FUZZ_SECONDS) -timeout=30 \
	    -artifact_prefix=build-fuzz/findings/$$t/ -close_fd_mask=1 -print_final_stats=1 > build-fuzz/findings/$$t.log 2>&1; \
	  tail -n 12 build-fuzz/findings/$$t.log | grep -E '^stat::(number_of_executed_units|new_units_added)' ; \
	  for f in build-fuzz/findings/$$t/*; do [ -e "$$f" ] || continue; \
	    case "$$f" in */slow-unit-*) echo "slow input (not a finding) in $$t: $$f"; continue;; esac; found=1; \
	    echo "FINDING in $$t: $$f"; \
	    echo "  reproduce: SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=tests/lsan.supp build-fuzz/tests/fuzz/$${t}_fuzz $$f"; \
	    grep -m1 -E 'ERROR|runtime error|Sanitizer|timeout|out-of-memory' build-fuzz/findings/$$t.log | sed 's/^/  /'; \
	  done; \
	done; \
	if [ $$found = 1 ]; then echo "fuzz: findings above (logs in build-fuzz/findings/)"; exit 1; fi; \
	echo "fuzz: no findings"

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-fuzz
