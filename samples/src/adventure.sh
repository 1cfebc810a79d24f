#!/usr/bin/env bash
# Writes the BASIC text of a small text adventure of several hundred lines.
set -euo pipefail
rooms=(Cellar Kitchen Hall Library Tower Garden Stable Chapel Crypt Attic
       Armoury Gallery Pantry Study Well Bridge Forest Cave Lake Ruins)
items=(lamp key rope sword coin book map bottle ring shield)
echo '1 REM Adventure, a long sample program'
echo '2 CLEAR 29999: BORDER 1: PAPER 1: INK 7: CLS'
echo '5 DIM r$(20,10): DIM x(20,4): DIM o(10)'
echo '6 RESTORE 5000: FOR i=1 TO 20: READ r$(i): FOR j=1 TO 4: READ x(i,j): NEXT j: NEXT i'
echo '7 RESTORE 6000: FOR i=1 TO 10: READ o(i): NEXT i'
echo '8 LET here=1: LET moves=0: LET score=0'
echo '10 GO SUB 100: GO SUB 200: GO TO 10'
echo '100 REM show the room'
echo '110 CLS: PRINT INK 6;"You are in the ";r$(here)'
echo '120 FOR i=1 TO 10: IF o(i)=here THEN GO SUB 150'
echo '130 NEXT i: RETURN'
echo '150 RESTORE 7000+i: READ n$: PRINT "There is a ";n$;" here.": RETURN'
echo '200 REM read a command'
echo '210 INPUT "What now? ";c$: LET moves=moves+1'
echo '220 IF c$="n" THEN LET d=1: GO TO 300'
echo '230 IF c$="s" THEN LET d=2: GO TO 300'
echo '240 IF c$="e" THEN LET d=3: GO TO 300'
echo '250 IF c$="w" THEN LET d=4: GO TO 300'
echo '260 IF c$="q" THEN GO TO 9000'
echo '270 GO TO 1000'
echo '300 IF x(here,d)=0 THEN PRINT "You cannot go that way.": PAUSE 50: RETURN'
echo '310 LET here=x(here,d): RETURN'
line=1000
for v in take drop look read open close light climb swim dig; do
  echo "$line REM verb: $v"
  echo "$((line + 10)) IF c\$(1 TO ${#v})<>\"$v\" THEN GO TO $((line + 100))"
  for k in "${!items[@]}"; do
    it=${items[$k]}
    echo "$((line + 20 + k * 5)) IF c\$(${#v}+2 TO)=\"$it\" THEN LET score=score+$(( (k + 1) * 5 )): PRINT \"You $v the $it.\": BEEP 0.05,$((k * 2)): RETURN"
  done
  echo "$((line + 90)) PRINT \"You cannot $v that.\": RETURN"
  line=$((line + 100))
done
echo "$line PRINT \"I do not understand.\": RETURN"
for i in "${!rooms[@]}"; do
  n=$((i + 1))
  printf '%d DATA "%s",%d,%d,%d,%d\n' $((5000 + n * 10)) "${rooms[$i]}" \
    $(( (n % 20) + 1 )) $(( ((n + 18) % 20) + 1 )) $(( ((n + 4) % 20) + 1 )) $(( ((n + 15) % 20) + 1 ))
done
echo '6000 DATA 1,3,5,7,9,11,13,15,17,19'
for k in "${!items[@]}"; do
  echo "$((7001 + k)) DATA \"${items[$k]}\""
done
line=8000
for k in $(seq 1 150); do
  echo "$line PRINT AT $((k % 22)),$((k % 16));\"Scroll of wisdom number $k: patience, ${rooms[$((k % 20))]}\": PAUSE $k"
  line=$((line + 2))
done
echo '9000 PRINT "You scored ";score;" in ";moves;" moves."'
echo '9010 PRINT "Thanks for playing.": STOP'
