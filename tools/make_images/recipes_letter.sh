# The letter that waits at home on a new game: the appointment to the checkpoint, and the
# officer's signature that appears when it is signed.

letter__letter() {  # a typed letter with the ministry's letterhead and seal
    begin letter/letter
    convert -size 420x540 xc:'#f3eddc' -seed "$SEED" -attenuate 0.2 +noise Gaussian \
        -fill '#8c2a22' -draw 'rectangle 30,28 390,31' \
        -font "$FONT_SERIF_BOLD" -pointsize 20 -fill '#2b2722' -annotate +30+62 'MINISTRY OF ADMISSION' \
        -font "$FONT_SERIF" -pointsize 13 -annotate +30+82 'Republic of Stavroska  -  Office of the Border' \
        -fill '#8c2a22' -draw 'rectangle 30,92 390,93' \
        -fill none -stroke '#8c2a22' -strokewidth 3 -draw 'circle 345,150 345,118' \
        -strokewidth 1 -draw 'circle 345,150 345,124' -stroke none -fill '#8c2a22' \
        -font "$FONT_BOLD" -pointsize 6.5 -annotate +322+152 'STAVROSKA' \
        -fill '#2b2722' -font "$FONT_SERIF" -pointsize 14 \
        -annotate +30+130 '12.03.1986' \
        -annotate +30+170 'Dear citizen,' \
        -annotate +30+200 'by decision of the government you are' \
        -annotate +30+220 'appointed officer at the Stavroska' \
        -annotate +30+240 'border checkpoint, from today.' \
        -annotate +30+275 'Check every paper against the day'"'"'s' \
        -annotate +30+295 'rules. Mistakes are fined. Your salary' \
        -annotate +30+315 'is paid at the end of each shift.' \
        -annotate +30+350 'Your family depends on you. Glory to' \
        -annotate +30+370 'Stavroska.' \
        -annotate +30+420 'The Minister' \
        -stroke '#2b2722' -strokewidth 1 -draw 'line 30,480 230,480' -stroke none \
        -font "$FONT_SANS" -pointsize 11 -annotate +30+496 'Signature of the officer' out.png
    publish out.png
}

letter__signature() {  # an ink scrawl for the signature line
    begin letter/signature
    convert -size 200x60 xc:none -fill none -stroke '#1b2a6b' -strokewidth 2.5 \
        -draw 'path "M 8,40 C 20,5 30,55 42,30 S 60,10 70,38 C 78,50 86,12 98,30 S 120,45 130,28 C 140,16 150,40 165,30 L 190,26"' \
        -draw 'path "M 30,48 C 70,44 120,46 180,42"' out.png
    publish out.png
}
