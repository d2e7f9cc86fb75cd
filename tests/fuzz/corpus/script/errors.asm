; a run-time error inside a game method
push "g"
call gameapi, play
game g
method init
new int, x
push 0
div x, 0
end game
